/*
 * Draws the current picture of a set of texture sequences as a flat, two-sided rectangle, with one
 * vertex buffer for each device. The current sequence gives the size, and the alignment words
 * place the rectangle about the origin. fill_vb turns both into vertices; execute only marks them
 * stale through dirty_, and the next render_to_list rebuilds them before adding its item. Colour
 * and transparency travel in the item, so changing them leaves the buffers alone.
 */
#include "norv/lib3d/node/animation2d.h"

#include <algorithm>
#include <cmath>

#include "norv/animate/read_finite.h"
#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/texture_sequences.h"
#include "norv/lib3d/node/image_impl.h"
#include "norv/lib3d/node/word_tables.h"
#include "norv/lib3d/render_context.h"
#include "flat_values.h"

namespace norv::lib3d::node {

Animation2D::Animation2D(const Atom& name, Node* parent)
    : Node(name, parent), sequences_(std::make_unique<material::TextureSequences>(name))
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

// The copy gets its own TextureSequences object. The hardware base starts empty instead of being
// copied, because each node owns its buffers; registering below brings the copy new ones.
Animation2D::Animation2D(const Animation2D& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      HardwareDependentObject(),
      align_x_(other.align_x_),
      align_y_(other.align_y_),
      sequences_(std::make_unique<material::TextureSequences>(*other.sequences_)),
      transparency_(other.transparency_),
      color_(other.color_)
{
    hard::Manager::add_dependent(this);
}

Animation2D::~Animation2D()
{
    hard::Manager::remove_dependent(this);
}

const Atom& Animation2D::type()
{
    static const Atom name("Animation2D");
    return name;
}

const Atom& Animation2D::get_type() const
{
    return type();
}

Node* Animation2D::clone() const
{
    return new Animation2D(*this);
}

void Animation2D::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(false)));
}

// Uploads the same twelve vertices to the buffers of all devices, not just the one being drawn.
// Without a current sequence there is no size to build from, so it returns with dirty_ and the
// buffers as they were.
void Animation2D::fill_vb()
{
    const material::SequenceBase* current = sequences_->get_current();
    if (current == nullptr)
        return;
    const auto w = static_cast<float>(current->get_width());
    const auto h = static_cast<float>(current->get_height());
    // For a 64 by 32 picture whose offsets come out as -32 and -16, the corners run from (-32,
    // -16) to (32, 16).
    const float x0 = align_offset_x(align_x_, w);
    const float y0 = align_offset_y(align_y_, h);
    const float x1 = x0 + w;
    const float y1 = y0 + h;
    // x, y, u, v, normal z: the front pair, then the back pair.
    const float corners[12][5] = {{x0, y0, 0, 0, 1},  {x0, y1, 0, 1, 1},  {x1, y0, 1, 0, 1},  {x1, y0, 1, 0, 1},
                                  {x0, y1, 0, 1, 1},  {x1, y1, 1, 1, 1},  {x0, y0, 0, 0, -1}, {x1, y0, 1, 0, -1},
                                  {x0, y1, 0, 1, -1}, {x1, y0, 1, 0, -1}, {x1, y1, 1, 1, -1}, {x0, y1, 0, 1, -1}};
    SimpleArray<float> positions(36);
    SimpleArray<float> normals(36);
    SimpleArray<float> coordinates(24);
    for (int i = 0; i < 12; ++i) {
        const float* c = corners[i];
        float* position = positions.data() + i * 3;
        float* normal = normals.data() + i * 3;
        position[0] = c[0];
        position[1] = c[1];
        position[2] = 0;
        normal[0] = 0;
        normal[1] = 0;
        normal[2] = c[4];
        coordinates.data()[i * 2] = c[2];
        coordinates.data()[i * 2 + 1] = c[3];
    }
    // A failed upload throws before dirty_ is cleared, so vertices that were stale still count as
    // stale at the next draw.
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions, normals, SimpleArray<float>(), coordinates))
            throw Gluck("norv::lib3d::node::Animation2D::fill_vb", "it->second->update() failed");
    }
    dirty_ = false;
}

void Animation2D::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // Without a current sequence the base class call at the end is skipped as well.
    if (sequences_->get_current() == nullptr)
        return;
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    hard::VertexBuffer* buffer = find_data(hardware);
    // One call refills every device's buffer and clears dirty_, so a size change is not rebuilt
    // again for the next device.
    if (!buffer->is_operational() || dirty_)
        fill_vb();
    // The clamped value is written back, so get_attribute reports it after a draw. A transparency
    // of 0 becomes 0.0001, never exactly opaque; 1 becomes 0.9999 and fails the test below, so no
    // item is added, though the base class call still runs.
    transparency_ = std::clamp(transparency_, 0.0001, 0.9999);
    if (transparency_ < 0.998) {
        RenderItem item;
        item.diffuse = color_;
        item.emissive = color_;
        item.specular_power = 0;
        item.transparency = transparency_;
        item.world = world_;
        item.vertex_buffer = buffer;
        item.primitive_count = 4;
        item.vertex_count = 12;
        item.filter = true;
        sequences_->get_hardware_texture(hardware, item.textures[RenderItem::emissive_slot]);
        // Not drawn while the frame's picture is not on the device.
        if (item.textures[RenderItem::emissive_slot].texture != nullptr)
            context.add_item(item);
    }
    Node::render_to_list(hardware, context);
}

// Returns false with the geometry untouched when play_sequence refuses the name. The old size is
// taken before the switch, since afterwards get_current() gives the new sequence; no old sequence
// counts as 0 by 0. Going from 64 by 64 to 64 by 32 sets dirty_, while another 64 by 64 picture
// reuses the vertices.
bool Animation2D::execute(const Atom& name)
{
    const material::SequenceBase* before = sequences_->get_current();
    const double width = before != nullptr ? std::trunc(before->get_width()) : 0;
    const double height = before != nullptr ? std::trunc(before->get_height()) : 0;
    if (!sequences_->play_sequence(name))
        return false;
    const material::SequenceBase* now = sequences_->get_current();
    if (now->get_width() != width || now->get_height() != height)
        dirty_ = true;
    return true;
}

bool Animation2D::change_attribute(const Atom& name, double value)
{
    if (name == "Transparency") {
        transparency_ = value;
        return true;
    }
    if (name == "Percent" || name == "Frame")
        return sequences_->change_attribute(name, value);
    return Node::change_attribute(name, value);
}

bool Animation2D::get_attribute(const Atom& name, double& value)
{
    if (name == "Transparency") {
        value = transparency_;
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Animation2D::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    if (name == "Color") {
        color_ = value;
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Animation2D::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    if (name == "Color") {
        value = color_;
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Animation2D::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Sequence" || name == "SpanSequence" || name == "Pause")
        return sequences_->OnNode(parser, name);
    return Node::OnNode(parser, name);
}

bool Animation2D::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Transparency")
        return animate::read_finite(value, &transparency_);
    if (name == "Color")
        return animate::read_finite(value, &color_);
    if (name == "AlignX")
        return read_word(Align, value, &align_x_);
    if (name == "AlignY")
        return read_word(Align, value, &align_y_);
    // The sequences' own answer is ignored: the attribute counts as handled either way.
    if (name == "Start") {
        sequences_->OnAttribute(parser, name, value);
        return true;
    }
    return Node::OnAttribute(parser, name, value);
}

bool Animation2D::OnEndNode(xml::StreamResourceImpl& parser)
{
    // The sequences finish their element before fill_vb, which takes the rectangle's size from
    // whichever one is then current.
    Node::OnEndNode(parser);
    sequences_->OnEndNode(parser);
    fill_vb();
    return true;
}

} // namespace norv::lib3d::node
