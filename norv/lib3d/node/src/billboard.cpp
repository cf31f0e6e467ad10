/*
 * Draws its children facing the camera, by replacing its world matrix on each draw with the
 * camera's while keeping its own world position. It adds no item of its own.
 */
#include "norv/lib3d/node/billboard.h"

#include "norv/core/converter.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

Billboard::Billboard(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
}

const Atom& Billboard::type()
{
    static const Atom name("Billboard");
    return name;
}

const Atom& Billboard::get_type() const
{
    return type();
}

Node* Billboard::clone() const
{
    return new Billboard(*this);
}

void Billboard::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // The position is read first, since world_ is about to be overwritten; the fourth column holds
    // the translation. The node's own rotation and scale do not reach the children.
    const math::Vector3<float> at = get_world_position();
    world_ = context.camera_world;
    world_(0, 3) = at.x;
    world_(1, 3) = at.y;
    world_(2, 3) = at.z;
    // The children take their world matrices from this one.
    world_dirty_ = true;
    render_children(hardware, context);
}

bool Billboard::change_attribute(const Atom& name, double value)
{
    // Any value but 0 turns it on, so 0.5 reads back as 1.0.
    if (name == "Restricted") {
        restricted_ = value != 0;
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Billboard::get_attribute(const Atom& name, double& value)
{
    if (name == "Restricted") {
        value = restricted_ ? 1.0 : 0.0;
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Billboard::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Restricted")
        return converter::convert(value, &restricted_);
    return Node::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
