/*
 * Draws a textured ribbon along an animated curve. At each render the curve is sampled from time 0
 * to 1, closely where it moves fast, and every pair of neighbouring samples becomes two triangles,
 * widened sideways from the curve's direction. The result goes into the vertex buffers of all
 * hardware, then one item with the material's settings is queued and the children follow. The
 * material and the curve are read from the node's child elements.
 */
#include "norv/lib3d/node/trace.h"

#include <cmath>

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

namespace {

using Vector = math::Vector3<float>;

constexpr float half_width = 32;
constexpr float length_per_repeat = 200;

float length(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero.
Vector normalised(const Vector& v)
{
    const float l = length(v);
    return l == 0 ? v : v / l;
}

} // namespace

Trace::Trace(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

Trace::Trace(const Trace& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      HardwareDependentObject(),
      material_(other.material_),
      envelope_(other.envelope_)
{
    // The copy takes the material and the curve but starts without the other's buffers, and
    // registers itself to get its own.
    hard::Manager::add_dependent(this);
}

Trace::~Trace()
{
    hard::Manager::remove_dependent(this);
}

const Atom& Trace::type()
{
    static const Atom name("Trace");
    return name;
}

const Atom& Trace::get_type() const
{
    return type();
}

Node* Trace::clone() const
{
    return new Trace(*this);
}

void Trace::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(false)));
}

// The way the curve runs at t: the difference across a small span of time,
// so the behaviours beyond the keys give what the curve does there (none
// where it holds still).
Vector Trace::direction(double t) const
{
    constexpr double span = 1.0 / 1024;
    // Fewer than two keys give no direction, which leaves the ribbon without width.
    if (envelope_.get_keys().size() < 2)
        return {};
    // Not divided by the time between the two values, as sample() normalises it and only the
    // heading counts.
    return envelope_.get_value(t + span) - envelope_.get_value(t - span);
}

// Fills both lists in step, with at least the points at times 0 and 1. A step is accepted when no
// axis moves by more than 5; otherwise it is halved, from 0.1 to 0.05 and so on. The next step
// after an accepted one starts twice as large.
void Trace::sample(std::vector<Vector>& points, std::vector<Vector>& directions) const
{
    points.assign(1, envelope_.get_value(0));
    directions.assign(1, normalised(direction(0)));
    double t = 0;
    double step = 0.1;
    Vector last = points.front();
    while (t < 1) {
        // Beyond the cap the rest of the curve is one segment to its end.
        if (points.size() + 1 >= max_samples)
            step = 1;
        const double next = std::fmin(t + step, 1.0);
        const Vector p = envelope_.get_value(next);
        const bool close = std::fabs(p.x - last.x) <= 5 && std::fabs(p.y - last.y) <= 5 && std::fabs(p.z - last.z) <= 5;
        // Where the curve jumps no step is small enough: it is taken once
        // the step is as fine as it gets.
        if (!close && step > min_step && points.size() + 1 < max_samples) {
            step *= 0.5;
            continue;
        }
        step *= 2;
        last = p;
        t = next;
        points.push_back(p);
        directions.push_back(normalised(direction(next)));
    }
}

int Trace::update_buffer()
{
    std::vector<Vector> points;
    std::vector<Vector> directions;
    sample(points, directions);
    const std::size_t segments = points.size() - 1;
    // Six vertices a segment, each with three position floats, four colour floats and two texture
    // coordinates.
    SimpleArray<float> positions(segments * 18);
    SimpleArray<float> colours(segments * 24);
    SimpleArray<float> coordinates(segments * 12);
    float* position = positions.data();
    float* colour = colours.data();
    float* coordinate = coordinates.data();
    float u0 = 0;
    for (std::size_t k = 0; k < segments; ++k) {
        const Vector& p0 = points[k];
        const Vector& p1 = points[k + 1];
        // The direction turned a quarter in the xy plane: heading (1, 0, 0) gives (0, 32, 0), so
        // the ribbon is 64 wide there. Neighbouring segments use the same offset at their common
        // point, which leaves no gap between them.
        const Vector a{-directions[k].y * half_width, directions[k].x * half_width, 0};
        const Vector b{-directions[k + 1].y * half_width, directions[k + 1].x * half_width, 0};
        // The texture runs on along the whole curve: a segment 50 long adds 0.25 to u, and the
        // next one starts from there.
        const float u1 = u0 + length(p1 - p0) / length_per_repeat;
        const struct {
            Vector at;
            float u, v;
        } corners[6] = {{p0 + a, u0, 1}, {p1 - b, u1, 0}, {p0 - a, u0, 0},
                        {p0 + a, u0, 1}, {p1 + b, u1, 1}, {p1 - b, u1, 0}};
        for (const auto& corner : corners) {
            *position++ = corner.at.x;
            *position++ = corner.at.y;
            *position++ = corner.at.z;
            *colour++ = 1;
            *colour++ = 1;
            *colour++ = 1;
            *colour++ = 0.5f;
            *coordinate++ = corner.u;
            *coordinate++ = corner.v;
        }
        u0 = u1;
    }
    // The buffers of all hardware are refilled, not just that of the one being rendered.
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions, SimpleArray<float>(), colours, coordinates))
            throw Gluck("norv::lib3d::node::Trace::update_buffer", "it->second->update() failed");
    }
    return static_cast<int>(2 * segments);
}

void Trace::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    hard::VertexBuffer* buffer = find_data(hardware);
    // Sampled anew at each render, so changes to the curve show without any notice being given.
    const int triangles = update_buffer();
    RenderItem item;
    item.world = world_;
    item.primitive_count = triangles;
    item.vertex_count = 3 * triangles;
    material_.fill_render_item(hardware, item);
    item.vertex_buffer = buffer;
    context.add_item(item);
    Node::render_to_list(hardware, context);
}

animate::Node* Trace::find_child(const Atom& name, bool recursive)
{
    if (name == material_.get_name())
        return &material_;
    return Node::find_child(name, recursive);
}

bool Trace::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shader")
        return parser.ParseObject(material_);
    if (name == "EnvelopeTCB")
        return parser.ParseObject(envelope_);
    return Node::OnNode(parser, name);
}

} // namespace norv::lib3d::node
