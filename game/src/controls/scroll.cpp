/*
 * Moves a set of nodes together behind a window, following a drag and then gliding to a target.
 * Each node keeps a base position, and SetOffset places it at the base minus one shared, clamped
 * offset. A press stores the offset, moves beyond the drag distance set it and collect samples, a
 * release turns the samples into a target, and Update carries the offset there. With a page size,
 * the target also snaps to a page in x. Scroll is the facade that owns the ScrollImpl doing this
 * work.
 */
#include "game/controls/scroll.h"

#include <algorithm>
#include <cmath>

#include "game/input/pointing_device_input_manager.h"
#include "norv/lib3d/node/node.h"
#include "norv/xml/stream_resource.h"
#include "number_list.h"

namespace game::controls {

namespace {

// Below the int limit of 2147483647, so that a size can be cast to int.
constexpr float max_size = 1e9f;

// "ContentSize" or "PageSize": "Value" with two numbers.
class SizeLoader : public norv::xml::ObjectANSI {
public:
    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        if (name != "Value" || !ParseFloats(value, values, 2))
            return false;
        // Pages are counted in ints.
        if (std::fabs(values[0]) > max_size || std::fabs(values[1]) > max_size)
            return false;
        read = true;
        return true;
    }
    // Returns false when no valid "Value" was read, so a missing attribute fails as a bad one
    // does.
    bool OnEndNode(norv::xml::StreamResourceImpl&) override { return read; }

    float values[2] = {};
    bool read = false;
};

constexpr float epsilon = 1.1920929e-7f;
// The fling speed is taken over this much of the drag's end.
constexpr float fling_span = 0.2f;
constexpr float fling_damping = 0.6f;
constexpr float min_fling_time = 0.01f;
constexpr float glide_rate = 4.0f;

} // namespace

Scroll::Scroll() : impl_(std::make_unique<ScrollImpl>(*this)) {}

Scroll::~Scroll() = default;

const norv::Atom& Scroll::TypeName()
{
    static const norv::Atom atom("Scroll");
    return atom;
}

ControlImpl* Scroll::GetImpl()
{
    return impl_.get();
}

ScrollImpl::ScrollImpl(Scroll& facade) : ControlImpl(facade) {}

ScrollImpl::~ScrollImpl() = default;

bool ScrollImpl::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "ContentSize" || name == "PageSize") {
        SizeLoader size;
        if (!parser.ParseObject(size))
            return false;
        if (name == "ContentSize") {
            content_size_ = {size.values[0], size.values[1]};
            return true;
        }
        // Pages are counted in whole units: a narrower page would divide by 0.
        if (!(size.values[0] >= 1.0f))
            return false;
        page_size_ = {size.values[0], size.values[1]};
        paged_ = true;
        return true;
    }
    return ControlImpl::OnNode(parser, name);
}

void ScrollImpl::SetEnabled(bool enabled)
{
    GetFacade().SetEnabledFlag(enabled);
}

void ScrollImpl::AddNode(norv::lib3d::node::Node* node, const CullRect& cull)
{
    if (node == nullptr)
        return;
    const auto& position = node->get_position();
    // A cull rectangle of all zeros turns culling off for this node.
    const bool culled = cull.x != 0.0f || cull.y != 0.0f || cull.width != 0.0f || cull.height != 0.0f;
    // The base is the position at offset 0, so a node added while scrolled does not jump: at x 30
    // with offset 100 the base is 130, and 130 - 100 gives 30 again.
    content_.push_back({node, position.x + offset_.x, position.y + offset_.y, culled, cull});
}

void ScrollImpl::AddControl(Control* control, const CullRect& cull)
{
    if (control == nullptr ||
        std::find(scrolled_controls_.begin(), scrolled_controls_.end(), control) != scrolled_controls_.end())
        return;
    // Listed even when it has no node to move, because a drag still has to cancel it.
    scrolled_controls_.push_back(control);
    ControlImpl* impl = control->GetImpl();
    if (impl != nullptr && impl->GetNode() != nullptr)
        AddNode(impl->GetNode(), cull);
}

norv::math::Vector2<float> ScrollImpl::Clamp(norv::math::Vector2<float> offset)
{
    const HitRect& window = GetBounds();
    const float width = window.right - window.left;
    const float height = window.top - window.bottom;
    // The upper limit comes first and 0 last, so content smaller than the window rests at 0: 300
    // wide in a window of 400 gives -100, then 0.
    if (content_size_.x - width < offset.x)
        offset.x = content_size_.x - width;
    if (content_size_.y - height < offset.y)
        offset.y = content_size_.y - height;
    if (offset.x < 0.0f)
        offset.x = 0.0f;
    if (offset.y < 0.0f)
        offset.y = 0.0f;
    return offset;
}

void ScrollImpl::SetOffset(float x, float y)
{
    offset_ = Clamp({x, y});
    const HitRect& window = GetBounds();
    for (Content& entry : content_) {
        norv::lib3d::node::Node& node = *entry.node;
        const auto& current = node.get_position();
        const norv::math::Vector3<float> wanted{entry.base_x - offset_.x, entry.base_y - offset_.y, current.z};
        // Tiny differences are skipped so that nodes already in place are not set again.
        if (std::fabs(wanted.x - current.x) >= epsilon || std::fabs(wanted.y - current.y) >= epsilon)
            node.set_position(wanted);
        // Visibility is left alone until a press has set pressed_.
        if (!entry.cull || !pressed_)
            continue;
        // The cull rectangle is relative to the node's new position. Touching the window's edge
        // still counts as visible.
        const float left = wanted.x + entry.cull_rect.x;
        const float bottom = wanted.y + entry.cull_rect.y;
        const bool visible = left <= window.right && left + entry.cull_rect.width >= window.left &&
                             bottom <= window.top && bottom + entry.cull_rect.height >= window.bottom;
        if (node.is_visible() != visible)
            node.set_visible(visible);
    }
}

void ScrollImpl::OnPress(const Position& position)
{
    press_position_ = position;
    offset_at_press_ = offset_;
    dragging_ = false;
    gliding_ = false;
    pressed_ = true;
    // Kept for OnMove, which needs the delivering manager to cancel the scrolled controls.
    input_ = input::PointingDeviceInputManagerImpl::Delivering();
}

void ScrollImpl::OnMove(const Position& position)
{
    const float dx = position.x - press_position_.x;
    const float dy = position.y - press_position_.y;
    if (!dragging_) {
        // Up to this distance the press still belongs to the scrolled controls. Squares are
        // compared, so no root is needed: at a distance of 10, a move of (6, 8) gives 100 and
        // starts no drag.
        if (dx * dx + dy * dy <= drag_distance * drag_distance)
            return;
        dragged_once_ = true;
        dragging_ = true;
        if (input_ != nullptr) {
            for (Control* control : scrolled_controls_)
                input_->Cancel(control);
        }
    }
    // Newest sample in front, oldest at the back; Fling relies on this order.
    history_.push_front({clock_, position});
    if (history_.size() > max_samples)
        history_.pop_back();
    // Measured from the press, not from the last move, so overshoot at an edge does not add up:
    // back at the press point, the offset is again the one at the press.
    SetOffset(offset_at_press_.x - dx, offset_at_press_.y - dy);
}

// Sets the glide target from the speed at the end of the drag. The reference is the newest sample
// at least fling_span old, or the oldest one in a shorter drag. Moving 100 to the right since a
// sample 0.2 old gives 100 * 0.6 / 0.2 = 300, so the target is the offset minus 300, clamped.
void ScrollImpl::Fling(const Position& position)
{
    history_.push_front({clock_, position});
    const Sample* reference = &history_.back();
    float span = clock_ - reference->time;
    for (const Sample& sample : history_) {
        if (sample.time <= clock_ - fling_span) {
            reference = &sample;
            span = fling_span;
            break;
        }
    }
    const float vx = (position.x - reference->position.x) * fling_damping / span;
    const float vy = (position.y - reference->position.y) * fling_damping / span;
    target_ = Clamp({offset_.x - vx, offset_.y - vy});
    history_.clear();
}

void ScrollImpl::OnRelease(const Position& position)
{
    if (!dragged_once_)
        return;
    // The oldest sample must have some age, since Fling divides by the span.
    if (dragging_ && !history_.empty() && clock_ - history_.back().time >= min_fling_time)
        Fling(position);
    dragging_ = false;
    // A tap after an earlier drag gets here too, so a glide stopped by the press resumes.
    gliding_ = true;
    if (paged_)
        SnapToPage();
}

// Rounds the target to the nearest page, at most one away from the current page. With pages 300
// wide and a target of 500, (500 + 150) / 300 gives 2; from page 0 that is limited to 1, and the
// target becomes 300. The callback runs only when the page changes.
void ScrollImpl::SnapToPage()
{
    const int width = static_cast<int>(page_size_.x);
    int page = static_cast<int>(target_.x + page_size_.x * 0.5f) / width;
    page = std::clamp(page, current_page_.x - 1, current_page_.x + 1);
    target_.x = static_cast<float>(page) * page_size_.x;
    if (page == current_page_.x)
        return;
    current_page_.x = page;
    if (page_callback_set_)
        page_callback_(current_page_);
}

void ScrollImpl::Update(double dt)
{
    clock_ += static_cast<float>(dt);
    if (gliding_) {
        const float step = glide_rate * static_cast<float>(dt);
        // Covers a share of the remaining distance, so the glide slows down: a dt of 0.05 gives a
        // fifth, and 100 left becomes 80.
        SetOffset(offset_.x + (target_.x - offset_.x) * step, offset_.y + (target_.y - offset_.y) * step);
        const float dx = offset_.x - target_.x;
        const float dy = offset_.y - target_.y;
        // The steps keep shrinking, so being within one unit counts as arrived.
        if (dx * dx + dy * dy < 1.0f) {
            offset_ = target_;
            gliding_ = false;
        }
    }
    ControlImpl::Update(dt);
}

void ScrollImpl::SetPage(const Page& page, bool animated)
{
    if (!paged_)
        return;
    // paged_ is set only with a page width of at least 1, so this does not divide by 0.
    const int count = static_cast<int>(content_size_.x) / static_cast<int>(page_size_.x);
    const int limited = std::clamp(page.x, 0, std::max(count, 0));
    current_page_.x = limited;
    const float x = static_cast<float>(limited) * page_size_.x;
    if (animated) {
        target_.x = x;
        gliding_ = true;
    } else {
        SetOffset(x, offset_.y);
        target_ = offset_;
    }
    // Unlike in SnapToPage, this runs even when the page stays the same, and before an animated
    // glide has moved anything.
    if (page_callback_set_)
        page_callback_(current_page_);
}

void ScrollImpl::SetPageCallback(PageCallback callback)
{
    page_callback_ = std::move(callback);
    page_callback_set_ = true;
}

} // namespace game::controls
