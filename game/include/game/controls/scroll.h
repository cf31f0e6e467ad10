#pragma once
// The "Scroll" control: a window (its hit rectangle) over content of a given
// size made of scene nodes and controls. A drag moves the content, a release
// flings it with the speed of the drag's last 0.2 seconds, and with a page
// size the fling snaps to whole pages, one at most.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::input {
class PointingDeviceInputManagerImpl;
}

namespace game::controls {

class ScrollImpl;

class Scroll : public Control {
public:
    Scroll();
    ~Scroll() override;

    static const norv::Atom& TypeName();
    ControlImpl* GetImpl() override;
    const norv::Atom& GetTypeName() const override { return TypeName(); }
    ScrollImpl& GetScrollImpl() { return *impl_; }

private:
    std::unique_ptr<ScrollImpl> impl_;
};

// A rectangle relative to a node's position; all zero means no culling.
struct CullRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class ScrollImpl : public ControlImpl {
public:
    using Page = norv::math::Vector2<int>;
    using PageCallback = std::function<void(const Page&)>;

    // A drag starts beyond this distance from the press.
    static constexpr float drag_distance = 20.0f;
    static constexpr std::size_t max_samples = 50;

    explicit ScrollImpl(Scroll& facade);
    ~ScrollImpl() override;

    // "ContentSize" and "PageSize" besides the common elements; a page
    // narrower than 1 is refused.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // Advances the clock and the glide, then follows a linked node.
    void Update(double dt) override;

    ScrollImpl& GetScrollImpl() { return *this; }
    // Only stores the facade's flag.
    void SetEnabled(bool enabled);

    // The node moves with the content; null is ignored.
    void AddNode(norv::lib3d::node::Node* node, const CullRect& cull);
    // The control's press is cancelled when a drag starts; its node, when
    // bound, moves with the content.
    void AddControl(Control* control, const CullRect& cull);
    // Clamped to [0, content - window], then the content is placed.
    void SetOffset(float x, float y);
    // Limited to the pages there are; the callback hears the page.
    void SetPage(const Page& page, bool animated);
    void SetPageCallback(PageCallback callback);
    // Screens that build their content in code size it here; the offset
    // is not clamped again until the next SetOffset.
    void SetContentSize(float x, float y) { content_size_ = {x, y}; }

    const Page& GetCurrentPage() const { return current_page_; }
    norv::math::Vector2<float> GetOffset() const { return offset_; }
    norv::math::Vector2<float> GetContentSize() const { return content_size_; }
    norv::math::Vector2<float> GetTarget() const { return target_; }
    bool IsGliding() const { return gliding_; }
    bool IsDragging() const { return dragging_; }

    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

private:
    struct Content {
        norv::lib3d::node::Node* node;
        float base_x;
        float base_y;
        bool cull;
        CullRect cull_rect;
    };
    struct Sample {
        float time;
        Position position;
    };

    // Limits to [0, content - window].
    norv::math::Vector2<float> Clamp(norv::math::Vector2<float> offset);
    void Fling(const Position& position);
    void SnapToPage();

    PageCallback page_callback_;
    bool page_callback_set_ = false;
    std::vector<Control*> scrolled_controls_;
    norv::math::Vector2<float> content_size_;
    norv::math::Vector2<float> offset_;
    bool pressed_ = false;
    bool dragged_once_ = false;
    bool paged_ = false;
    norv::math::Vector2<float> page_size_;
    Page current_page_;
    // The pointer input that pressed this area: it cancels the presses.
    input::PointingDeviceInputManagerImpl* input_ = nullptr;
    std::vector<Content> content_;
    Position press_position_;
    norv::math::Vector2<float> offset_at_press_;
    bool dragging_ = false;
    bool gliding_ = false;
    norv::math::Vector2<float> target_;
    float clock_ = 0.0f;
    // Newest first.
    std::deque<Sample> history_;
};

} // namespace game::controls
