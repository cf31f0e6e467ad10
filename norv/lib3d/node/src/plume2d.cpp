/*
 * Draws a ribbon of even width along a list of 2D points. rebuild_plume() turns the points into
 * coloured triangles and uploads them to the buffers of all devices, and render_to_list() calls it
 * when needed before handing over a render item. The points are used directly as world x and y, so
 * the node itself contributes only its world z.
 */
#include "norv/lib3d/node/plume2d.h"

#include <cmath>

#include "norv/animate/read_finite.h"
#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

namespace {

using Vector = math::Vector3<float>;

// The direction from a to b; zero when they meet.
Vector direction(const math::Vector2<float>& a, const math::Vector2<float>& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return length == 0 ? Vector{dx, dy, 0} : Vector{dx / length, dy / length, 0};
}

} // namespace

Plume2D::Plume2D(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

// The device buffers are not copied: the base is built empty, and the copy registers itself to get
// buffers of its own.
Plume2D::Plume2D(const Plume2D& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      HardwareDependentObject(),
      transparency_(other.transparency_),
      color_(other.color_),
      rebuilt_(other.rebuilt_),
      width_(other.width_),
      points_(other.points_)
{
    hard::Manager::add_dependent(this);
}

Plume2D::~Plume2D()
{
    hard::Manager::remove_dependent(this);
}

const Atom& Plume2D::type()
{
    static const Atom name("Plume2D");
    return name;
}

const Atom& Plume2D::get_type() const
{
    return type();
}

Node* Plume2D::clone() const
{
    return new Plume2D(*this);
}

void Plume2D::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(true)));
}

void Plume2D::rebuild_plume()
{
    rebuilt_ = true;
    // A single point has no direction, so there is nothing to build; render_to_list() leaves early
    // on the same condition.
    if (points_.size() < 2)
        return;
    // Not exactly a quarter turn, as the trails were always drawn.
    const math::Matrix4<float> turn = math::Matrix4<float>::rotation({0, 0, -1.57f});
    const float hw = width_ * 0.5f;
    const float alpha = 1 - transparency_;
    const std::size_t segments = points_.size() - 1;
    // Each segment is two triangles, so 6 corners with 3 position and 4 colour values. Three
    // points make 2 segments, 36 position and 48 colour values.
    SimpleArray<float> positions(segments * 18);
    SimpleArray<float> colours(segments * 24);
    float* position = positions.data();
    float* colour = colours.data();
    // The first segment has none before it, so its start uses its own side vector.
    Vector side_before = turn * direction(points_[0], points_[1]);
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector p{points_[i].x, points_[i].y, 0};
        const Vector q{points_[i + 1].x, points_[i + 1].y, 0};
        const Vector side = turn * direction(points_[i], points_[i + 1]);
        // The start corners use the previous segment's side and the end corners this one's. The
        // next segment starts from the same point and side, so the two share an edge and the
        // ribbon has no gap at a bend. Where two points coincide the side vector is zero, and the
        // ribbon narrows to the point itself.
        const Vector corners[6] = {p - side_before * hw, q - side * hw, q + side * hw,
                                   q + side * hw,        p + side_before * hw, p - side_before * hw};
        for (const Vector& corner : corners) {
            *position++ = corner.x;
            *position++ = corner.y;
            *position++ = 0;
            *colour++ = color_.x;
            *colour++ = color_.y;
            *colour++ = color_.z;
            *colour++ = alpha;
        }
        side_before = side;
    }
    // The vertices do not depend on the device, so one build serves every buffer.
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions, SimpleArray<float>(), colours, SimpleArray<float>()))
            throw Gluck("norv::lib3d::node::Plume2D::rebuildPlume", "vb->update() failed");
    }
}

void Plume2D::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (points_.size() < 2)
        return;
    hard::VertexBuffer* buffer = find_data(hardware);
    if (!buffer->is_operational() || rebuilt_)
        rebuild_plume();
    // These counts must match what rebuild_plume() wrote: three points give 2 segments, 4
    // triangles and 12 vertices.
    const std::int32_t segments = static_cast<std::int32_t>(points_.size() - 1);
    RenderItem item;
    item.world = math::Matrix4<float>();
    // Asked through get_world_position(), which takes changed ancestors into account even if
    // world_ is not up to date.
    item.world(2, 3) = get_world_position().z;
    // The item carries a small fixed value; the plume's own transparency is already in the alpha
    // of its vertices.
    item.transparency = static_cast<double>(0.001f);
    item.vertex_buffer = buffer;
    item.primitive_count = 2 * segments;
    item.vertex_count = 6 * segments;
    context.add_item(item);
}

bool Plume2D::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Width")
        return animate::read_finite(value, &width_);
    if (name == "Transparency")
        return animate::read_finite(value, &transparency_);
    if (name == "Color")
        return animate::read_finite(value, &color_);
    return Node::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
