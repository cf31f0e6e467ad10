/*
 * Keeps a camera's projection, planes, fog and viewport in one block and runs its render pass.
 * prepare_render brings the block up to date, copies it into the context, makes this camera the
 * current one and then lets the tree append its items. Setting a numeric property rebuilds the
 * projection at once, while values read from XML wait for OnEndNode; find_property leads both to
 * the same fields.
 */
#include "norv/lib3d/node/camera.h"

#include <algorithm>

#include "norv/animate/read_finite.h"
#include "norv/lib3d/node/node_visitor.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/xml/writer.h"

namespace norv::lib3d::node {

namespace {

// The camera whose pass ran last. Main thread only.
Camera* current_camera = nullptr;

Node* top_of(Node* node)
{
    while (node->get_parent() != nullptr)
        node = node->get_parent();
    return node;
}

} // namespace

// Only a camera whose parent has a RootNode as its root is registered there. The root is
// remembered so that the destructor can take the camera off again.
Camera::Camera(const Atom& name, Node* parent) : Node(name, parent)
{
    if (parent == nullptr)
        return;
    if (auto* root = dynamic_cast<RootNode*>(parent->get_root())) {
        root->add_camera(this);
        registered_root_.assign(root);
    }
}

// registered_root_ is not copied: the copy was never added to the root, so its destructor has
// nothing to remove.
Camera::Camera(const Camera& other) : xml::Object(other), animate::Soul(other), Node(other), block_(other.block_)
{
}

Camera::~Camera()
{
    // Otherwise get_current() would return a destroyed camera.
    if (current_camera == this)
        current_camera = nullptr;
    // The cast holds because the constructor assigns nothing but a RootNode.
    if (Trackable* root = registered_root_.get())
        static_cast<RootNode*>(root)->remove_camera(this);
}

const Atom& Camera::type()
{
    static const Atom name("Camera");
    return name;
}

const Atom& Camera::get_type() const
{
    return type();
}

void Camera::accept(NodeVisitor& visitor)
{
    visitor.visit(*this);
}

const Camera::Block& Camera::get_view_projection()
{
    // The target's name is looked up on first use, starting from the parent. If it is not found,
    // or there is no parent, the target is cleared, so the search is not repeated on every pass.
    if (!get_target().empty() && target_node().get() == nullptr) {
        Node* found = get_parent() != nullptr ? get_parent()->find_node(Atom(get_target()), true) : nullptr;
        if (found != nullptr)
            target_node().assign(found);
        else
            clear_target();
    }
    // Aiming comes before the world matrix is read below, so that the block holds the new
    // orientation. The target's position is the fourth column of its matrix.
    if (Trackable* tracked = target_node().get()) {
        const math::Matrix4<float> target = static_cast<Node*>(tracked)->get_world_matrix(true);
        look_at({target(0, 3), target(1, 3), target(2, 3)}, get_top_vector());
    }
    block_.world = get_world_matrix(true);
    return block_;
}

bool Camera::prepare_render(hard::Hardware* hardware, RenderContext& context)
{
    const Block& block = get_view_projection();
    context.projection = block.projection;
    context.camera_world = block.world;
    context.viewport = block.viewport;
    context.frustum = block.frustum;
    context.fog_colour = block.fog_colour;
    context.fog_range = block.fog_range;
    const std::array<float, 4> extra = get_extra();
    std::copy(extra.begin(), extra.end(), context.camera_extra);
    // Set before the walk, so that nodes asking for the current camera while they render get this
    // one.
    current_camera = this;
    // Without a root above it, the camera shows the tree it is in.
    Node* root = get_root();
    (root != nullptr ? root : top_of(this))->render_to_list(hardware, context);
    return true;
}

Camera* Camera::get_current()
{
    return current_camera;
}

bool Camera::change_attribute(const Atom& name, double value)
{
    double* field = find_property(name);
    if (field == nullptr)
        return Node::change_attribute(name, value);
    *field = value;
    update_projection();
    return true;
}

bool Camera::get_attribute(const Atom& name, double& value)
{
    const double* field = find_property(name);
    if (field == nullptr)
        return Node::get_attribute(name, value);
    value = *field;
    return true;
}

double* Camera::find_property(const Atom& name)
{
    static const Atom near_plane("NearPlane");
    static const Atom far_plane("FarPlane");
    static const Atom fog_range("FogRange");
    if (name == near_plane)
        return &block_.near_plane;
    if (name == far_plane)
        return &block_.far_plane;
    if (name == fog_range)
        return &block_.fog_range;
    return nullptr;
}

bool Camera::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    // The numeric properties are attributes of the same names; read, they
    // wait for the end of the element to rebuild the projection.
    if (double* property = find_property(Atom(name)))
        return animate::read_finite(value, property);
    if (name == "FogColor")
        return animate::read_finite(value, &block_.fog_colour);
    double* number = nullptr;
    if (name == "ViewportLeft")
        number = &block_.viewport.left;
    else if (name == "ViewportRight")
        number = &block_.viewport.right;
    else if (name == "ViewportTop")
        number = &block_.viewport.top;
    else if (name == "ViewportBottom")
        number = &block_.viewport.bottom;
    else
        return Node::OnAttribute(parser, name, value);
    return animate::read_finite(value, number);
}

bool Camera::OnEndNode(xml::StreamResourceImpl&)
{
    // The attributes may come in any order, so the projection is built once, after the last of
    // them.
    update_projection();
    return true;
}

void Camera::SaveAttributes(xml::Writer& writer)
{
    if (block_.near_plane != 0)
        writer.write_attribute("NearPlane", block_.near_plane);
    if (block_.far_plane != 0)
        writer.write_attribute("FarPlane", block_.far_plane);
    if (block_.fog_range != 0)
        writer.write_attribute("FogRange", block_.fog_range);
    if (!(block_.fog_colour == math::Vector3<float>{1, 1, 1}))
        writer.write_attribute("FogColor", block_.fog_colour);
    // A viewport covering the whole target is left out: with only the right edge moved to 0,
    // ViewportRight alone is written. The values tested are not Viewport's own initial ones, which
    // are -1.0 on every side.
    const Viewport& viewport = block_.viewport;
    if (viewport.left != -1.0)
        writer.write_attribute("ViewportLeft", viewport.left);
    if (viewport.right != 1.0)
        writer.write_attribute("ViewportRight", viewport.right);
    if (viewport.top != 1.0)
        writer.write_attribute("ViewportTop", viewport.top);
    if (viewport.bottom != -1.0)
        writer.write_attribute("ViewportBottom", viewport.bottom);
    Node::SaveAttributes(writer);
}

} // namespace norv::lib3d::node
