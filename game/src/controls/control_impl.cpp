/*
 * Holds what lies behind a control's facade: its bound scene node, hit rectangle and properties.
 * The rectangle is set by a "HitTest" element or by SetHitTestRect. Update then shifts it along
 * with the node or, for a linked control with a sprite, replaces it by the sprite's world
 * rectangle. ResolveNode records the node's position, from which later shifts are measured.
 */
#include "game/controls/control_impl.h"

#include <cmath>

#include "game/controls/control.h"
#include "game/properties.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/xml/stream_resource.h"
#include "number_list.h"

namespace game::controls {

namespace {

// "Rectangle" with "Value": x, y, width and height.
class RectangleLoader : public norv::xml::ObjectANSI {
public:
    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        if (name != "Value" || !ParseFloats(value, values, 4))
            return false;
        read = true;
        return true;
    }
    // A "Rectangle" without its "Value" fails here, so the zero defaults are not taken for a hit
    // area.
    bool OnEndNode(norv::xml::StreamResourceImpl&) override { return read; }

    float values[4] = {};
    bool read = false;
};

// "HitTest": exactly its "Rectangle".
class HitTestLoader : public norv::xml::ObjectANSI {
public:
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override
    {
        if (name != "Rectangle" || rectangle.read)
            return false;
        return parser.ParseObject(rectangle);
    }
    bool OnEndNode(norv::xml::StreamResourceImpl&) override { return rectangle.read; }

    RectangleLoader rectangle;
};

bool same_position(const norv::math::Vector3<float>& a, const norv::math::Vector3<float>& b)
{
    // An absolute limit per axis: a difference of 0.0000001 counts as standing still, one of 0.001
    // as a move.
    constexpr float epsilon = 1.1920929e-7f;
    return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
}

} // namespace

ControlImpl::ControlImpl(Control& facade) : facade_(facade), properties_(std::make_unique<Properties>()) {}

ControlImpl::~ControlImpl() = default;

bool ControlImpl::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "HitTest") {
        HitTestLoader hit_test;
        if (!parser.ParseObject(hit_test))
            return false;
        const float* v = hit_test.rectangle.values;
        SetHitTestRect(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (name == "Properties")
        return parser.ParseObject(*properties_);
    return false;
}

bool ControlImpl::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String&, const norv::String&)
{
    return false;
}

void ControlImpl::Update(double)
{
    if (bound_node_ == nullptr)
        return;
    // When no sprite is found, a linked control falls through to position tracking.
    if (link_) {
        Shape();
        if (FollowSprite())
            return;
    }
    TrackPosition();
}

bool ControlImpl::FollowSprite()
{
    using norv::lib3d::node::Sprite;
    Sprite* sprite = norv::lib3d::node::node_cast<Sprite>(bound_node_);
    if (sprite == nullptr) {
        for (norv::lib3d::node::Node* child : bound_node_->get_children()) {
            // The search ends at the first visible child, even if that is no sprite; sprites after
            // it are not used.
            if (child->is_visible()) {
                sprite = norv::lib3d::node::node_cast<Sprite>(child);
                break;
            }
        }
    }
    if (sprite == nullptr)
        return false;
    const norv::math::Rect<float> rect = sprite->get_world_rect();
    // Only the shape changes. set_rect_ keeps the configured rectangle that TrackPosition starts
    // from.
    Shape().SetFromRect(rect.x, rect.y, rect.width, rect.height);
    return true;
}

void ControlImpl::TrackPosition()
{
    const norv::math::Vector3<float> position = bound_node_->get_world_position();
    if (!same_position(position, binding_position_)) {
        // Worked out from set_rect_ and not from the shape, so shifts do not add up over updates:
        // with a set x of 10, a binding position of 100 and a node now at 130, the shape's x is
        // 40.
        Shape().SetFromRect(set_rect_.x + (position.x - binding_position_.x),
                            set_rect_.y + (position.y - binding_position_.y), set_rect_.width, set_rect_.height);
        moved_ = true;
    } else if (moved_) {
        // The node is back where it was bound. The set rectangle is restored once, and clearing
        // moved_ spares later updates the write.
        Shape().SetFromRect(set_rect_.x, set_rect_.y, set_rect_.width, set_rect_.height);
        moved_ = false;
    }
}

HitRect& ControlImpl::GetBounds()
{
    // A control without a shape gets a live one of zero size, whereas Shape() creates one without
    // touching live or set_rect_.
    if (shape_ == nullptr)
        SetHitTestRect(0.0f, 0.0f, 0.0f, 0.0f);
    return *shape_;
}

HitRect& ControlImpl::Shape()
{
    if (shape_ == nullptr)
        shape_ = std::make_unique<HitRect>();
    return *shape_;
}

void ControlImpl::ResolveNode()
{
    if (!link_)
        return;
    norv::lib3d::node::Node* root = facade_.GetRootNode();
    // A name that is not found clears the binding, after which Update does nothing.
    bound_node_ = root == nullptr ? nullptr : root->find_node(norv::Atom(node_name_), true);
    if (bound_node_ != nullptr)
        binding_position_ = bound_node_->get_world_position();
}

Properties& ControlImpl::GetProperties()
{
    return *properties_;
}

void ControlImpl::OnNodeNameChanged()
{
    ResolveNode();
}

void ControlImpl::SetHitTestRect(float x, float y, float width, float height)
{
    HitRect& shape = Shape();
    shape.SetFromRect(x, y, width, height);
    shape.live = true;
    set_rect_ = {x, y, width, height};
}

void ControlImpl::SetNodeName(const norv::String& name)
{
    node_name_ = name;
    // Runs even when the name is unchanged, so a linked control takes its binding position afresh.
    OnNodeNameChanged();
}

} // namespace game::controls
