#pragma once
// What every control kind shares: loading from its control element
// ("HitTest", "Properties"), the hit rectangle, the bound scene node, a
// rectangle that follows a linked node, and the property list.

#include <memory>

#include "game/controls/hit_rect.h"
#include "game/controls/pointer_handler.h"
#include "norv/core/basic_string.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {
class Node;
}

namespace game {
class Properties;
}

namespace game::controls {

class Control;
class ControlStatesImpl;

// The rectangle last given to SetHitTestRect.
struct SetRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class ControlImpl : public norv::xml::ObjectANSI, public PointerHandler {
public:
    explicit ControlImpl(Control& facade);
    ~ControlImpl() override;
    ControlImpl(const ControlImpl&) = delete;
    ControlImpl& operator=(const ControlImpl&) = delete;

    // "HitTest" and "Properties"; kinds add their own elements.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // None: the control element's attributes are read by its loader.
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;

    // Once per screen update: a linked control's rectangle follows its node.
    virtual void Update(double dt);
    // Made as (0, 0, 0, 0) when the control has none yet.
    virtual HitRect& GetBounds();
    // Binds the node, only for a linked control; a name that finds nothing
    // leaves it unbound.
    virtual void ResolveNode();
    virtual Properties& GetProperties();
    norv::lib3d::node::Node* GetNode() const { return bound_node_; }
    virtual ControlStatesImpl* GetStates() { return nullptr; }
    virtual void OnNodeNameChanged();

    void SetHitTestRect(float x, float y, float width, float height);
    const SetRect& GetSetRect() const { return set_rect_; }
    void SetNodeName(const norv::String& name);
    const norv::String& GetNodeName() const { return node_name_; }
    bool IsLinked() const { return link_; }
    void SetLinked(bool link) { link_ = link; }
    // A click on a control that consumes it is kept from later listeners.
    bool ConsumesClick() const { return consumes_click_; }
    void SetConsumesClick(bool consumes) { consumes_click_ = consumes; }
    Control& GetFacade() const { return facade_; }

protected:
    // The hit rectangle, made fresh (NaN) when missing.
    HitRect& Shape();
    SetRect& MutableSetRect() { return set_rect_; }

private:
    // A linked node that is a sprite, or whose first visible child is one,
    // lends its world rectangle; false when there is none.
    bool FollowSprite();
    void TrackPosition();

    Control& facade_;
    bool link_ = false;
    bool consumes_click_ = false;
    norv::String node_name_;
    std::unique_ptr<HitRect> shape_;
    norv::lib3d::node::Node* bound_node_ = nullptr;
    norv::math::Vector3<float> binding_position_;
    bool moved_ = false;
    std::unique_ptr<Properties> properties_;
    SetRect set_rect_;
};

} // namespace game::controls
