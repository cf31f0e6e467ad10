/*
 * Draws a rectangle whose colour and transparency run from a start edge to an end edge. The
 * attributes set size, alignment, direction and the two colours. rebuild_gradient_plane() turns
 * them into vertices, and the hardware blends between the edges. render_to_list() rebuilds when
 * the buffer is not ready or dirty_ is set, then queues one item.
 */
#include "norv/lib3d/node/gradient.h"

#include "norv/animate/read_finite.h"
#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/node/image_impl.h"
#include "norv/lib3d/node/word_tables.h"
#include "norv/lib3d/render_context.h"
#include "flat_values.h"

namespace norv::lib3d::node {

Gradient::Gradient(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

// Copies the settings but default constructs the hardware base, so the copy does not share the
// original's buffers. It registers with the manager itself, and the destructor undoes that.
Gradient::Gradient(const Gradient& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      HardwareDependentObject(),
      dirty_(other.dirty_),
      start_color_(other.start_color_),
      end_color_(other.end_color_),
      start_transparency_(other.start_transparency_),
      end_transparency_(other.end_transparency_),
      width_(other.width_),
      height_(other.height_),
      align_x_(other.align_x_),
      align_y_(other.align_y_),
      direction_(other.direction_)
{
    hard::Manager::add_dependent(this);
}

Gradient::~Gradient()
{
    hard::Manager::remove_dependent(this);
}

const Atom& Gradient::type()
{
    static const Atom name("Gradient");
    return name;
}

const Atom& Gradient::get_type() const
{
    return type();
}

Node* Gradient::clone() const
{
    return new Gradient(*this);
}

void Gradient::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(false)));
}

// Fills the buffers of all devices, not just the one being drawn, which is why a single dirty_
// flag is enough for them.
void Gradient::rebuild_gradient_plane()
{
    dirty_ = false;
    // The alignment gives the low corner relative to the node's origin, and the size is added to
    // reach the opposite one.
    const float x0 = align_offset_x(align_x_, width_);
    const float y0 = align_offset_y(align_y_, height_);
    const float x1 = x0 + width_;
    const float y1 = y0 + height_;
    const float xs[2] = {x0, x1};
    const float ys[2] = {y0, y1};
    // Corners as (column, row): the front pair, then the back pair.
    const int corners[12][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1},
                                {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    SimpleArray<float> positions(36);
    // Twelve vertices with three position floats and four colour floats each. The back pair
    // repeats the front one with the opposite winding, so the plane faces both ways.
    SimpleArray<float> colours(48);
    for (int i = 0; i < 12; ++i) {
        const int column = corners[i][0];
        const int row = corners[i][1];
        positions.data()[i * 3] = xs[column];
        positions.data()[i * 3 + 1] = ys[row];
        positions.data()[i * 3 + 2] = 0;
        // The start edge lies opposite the direction.
        bool on_start = false;
        // For right, column 0 gets the start values and column 1 the end values. For up, the start
        // is row 0, the edge with the lower y when height_ is positive. The default case covers
        // the remaining direction, down.
        switch (direction_) {
        case left:
            on_start = column == 1;
            break;
        case right:
            on_start = column == 0;
            break;
        case up:
            on_start = row == 0;
            break;
        default:
            on_start = row == 1;
            break;
        }
        const math::Vector3<float>& colour = on_start ? start_color_ : end_color_;
        const float transparency = on_start ? start_transparency_ : end_transparency_;
        float* c = colours.data() + i * 4;
        c[0] = colour.x;
        c[1] = colour.y;
        c[2] = colour.z;
        // The vertex holds opacity, so transparency 0.25 is stored as 0.75.
        c[3] = 1 - transparency;
    }
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions, SimpleArray<float>(), colours, SimpleArray<float>()))
            throw Gluck("norv::lib3d::node::Gradient::rebuild_gradient_plane", "vb->update() failed");
    }
}

void Gradient::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    hard::VertexBuffer* buffer = find_data(hardware);
    // A buffer that is not operational has to be filled even if no setting has changed.
    if (!buffer->is_operational() || dirty_)
        rebuild_gradient_plane();
    RenderItem item;
    item.world = world_;
    // Not 0, so that is_opaque() fails and the plane is blended even when its texture slots have
    // no alpha. The real transparency is in the vertices.
    item.transparency = static_cast<double>(0.001f);
    item.vertex_buffer = buffer;
    // Two triangles for the front and two for the back, matching the 12 vertices built above.
    item.primitive_count = 4;
    item.vertex_count = 12;
    context.add_item(item);
}

bool Gradient::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Width")
        return animate::read_finite(value, &width_);
    if (name == "Height")
        return animate::read_finite(value, &height_);
    // read_word() matches the word exactly. An unknown one returns false and leaves the field as
    // it was.
    if (name == "AlignX")
        return read_word(Align, value, &align_x_);
    if (name == "AlignY")
        return read_word(Align, value, &align_y_);
    if (name == "Direction")
        return read_word(GradientDirection, value, &direction_);
    if (name == "StartColor")
        return animate::read_finite(value, &start_color_);
    if (name == "EndColor")
        return animate::read_finite(value, &end_color_);
    if (name == "StartTransparency")
        return animate::read_finite(value, &start_transparency_);
    if (name == "EndTransparency")
        return animate::read_finite(value, &end_transparency_);
    return Node::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
