/*
 * Builds and draws the textured rectangle behind an image node. Each device gets a vertex buffer
 * in add_hardware, and render fills it once the texture knows its size, then adds one item to the
 * render context. The flags built_ and dirty_ help decide when the buffer is filled, and
 * previous_texture_ bridges the time between a change of picture and the arrival of the new one.
 * Both constructors register with the hardware manager, and the destructor takes the object off
 * again.
 */
#include "norv/lib3d/node/image_impl.h"

#include <algorithm>

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/texture.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

namespace {

enum : std::int32_t { align_left = 1, align_right = 2, align_top = 3, align_bottom = 4 };

std::unique_ptr<material::TextureSimple> picture(const FilesystemString& name)
{
    return std::make_unique<material::TextureSimple>(Atom(), material::TextureDefinition(name, false));
}

} // namespace

// Gives the left edge relative to the node's origin; a value that is neither left nor right
// centres. A width of 100 spans 0 to 100 for left, -100 to 0 for right and -50 to 50 otherwise.
float align_offset_x(std::int32_t align, float width)
{
    if (align == align_left)
        return 0;
    return align == align_right ? -width : -width / 2;
}

// Gives the smaller y, to which the callers add the height. A height of 40 spans -40 to 0 for top,
// 0 to 40 for bottom and -20 to 20 otherwise.
float align_offset_y(std::int32_t align, float height)
{
    if (align == align_top)
        return -height;
    return align == align_bottom ? 0 : -height / 2;
}

ImageImpl::ImageImpl(Node& owner) : owner_(owner)
{
    hard::Manager::add_dependent(this);
}

ImageImpl::ImageImpl(Node& owner, const ImageImpl& other)
    : HardwareDependentObject(),
      align_x(other.align_x),
      align_y(other.align_y),
      width(other.width),
      height(other.height),
      transparency(other.transparency),
      color(other.color),
      alpha_test(other.alpha_test),
      alpha_reference(other.alpha_reference),
      owner_(owner)
{
    // The copy makes a texture object of its own from the same key, so either image can change its
    // picture without touching the other.
    if (other.texture_)
        texture_ = std::make_unique<material::TextureSimple>(Atom(), other.texture_->get_key());
    hard::Manager::add_dependent(this);
}

ImageImpl::~ImageImpl()
{
    hard::Manager::remove_dependent(this);
}

void ImageImpl::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(false)));
}

void ImageImpl::set_texture(const String& src)
{
    src_ = src;
    texture_.reset();
    texture_ = picture(FilesystemString(src, true));
}

void ImageImpl::change_texture(const FilesystemString& src)
{
    // Kept so that render can go on showing the old picture in the old rectangle; dirty_ then asks
    // for a refill at the new size.
    previous_texture_ = std::move(texture_);
    texture_ = picture(src);
    src_ = src.get_text();
    dirty_ = true;
}

bool ImageImpl::picture_ready() const
{
    return texture_ && texture_->get_rep().get_width(true) != 0 && texture_->get_rep().get_height(true) != 0;
}

bool ImageImpl::get_rectangle(float& x0, float& y0, float& x1, float& y1) const
{
    // Returns before writing the outputs, so a caller that uses them after a failure has to set
    // them first.
    if (!texture_)
        return false;
    const auto w = static_cast<float>(width < 0 ? texture_->get_rep().get_width(true) : width);
    const auto h = static_cast<float>(height < 0 ? texture_->get_rep().get_height(true) : height);
    x0 = align_offset_x(align_x, w);
    y0 = align_offset_y(align_y, h);
    x1 = x0 + w;
    y1 = y0 + h;
    return w != 0 && h != 0;
}

void ImageImpl::fill_vb(hard::VertexBuffer& buffer)
{
    // texture_ must exist here, which render makes sure of by asking picture_ready first. A
    // negative width or height takes the texture's own.
    const float w = width < 0 ? static_cast<float>(texture_->get_rep().get_width(false)) : static_cast<float>(width);
    const float h =
        height < 0 ? static_cast<float>(texture_->get_rep().get_height(false)) : static_cast<float>(height);
    const float x0 = align_offset_x(align_x, w);
    const float y0 = align_offset_y(align_y, h);
    const float x1 = x0 + w;
    const float y1 = y0 + h;
    // The front pair and the same rectangle wound the other way: seen from
    // both sides.
    const struct {
        float x, y, u, v;
    } corners[12] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1},
                     {x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    // Twelve corners with three position floats and two texture floats each make 36 and 24.
    SimpleArray<float> positions(36);
    SimpleArray<float> coordinates(24);
    for (int i = 0; i < 12; ++i) {
        positions.data()[i * 3] = corners[i].x;
        positions.data()[i * 3 + 1] = corners[i].y;
        positions.data()[i * 3 + 2] = 0;
        coordinates.data()[i * 2] = corners[i].u;
        coordinates.data()[i * 2 + 1] = corners[i].v;
    }
    if (!buffer.update(positions, SimpleArray<float>(), SimpleArray<float>(), coordinates))
        throw Gluck("norv::lib3d::node::ImageImpl::fill_vb", "vb->update() failed");
}

void ImageImpl::render(hard::Hardware* hardware, RenderContext& context)
{
    hard::VertexBuffer* buffer = find_data(hardware);
    // A device reset empties the buffer: it is built again.
    if ((!built_ || dirty_ || !buffer->is_operational()) && picture_ready()) {
        fill_vb(*buffer);
        built_ = true;
        dirty_ = false;
        // Dropped together with the refill, so the new picture and its rectangle appear in the
        // same frame.
        previous_texture_.reset();
    }
    if (!built_)
        return;
    // The clamped value is stored, so a transparency set to 1 reads back as 0.9999 after a render.
    // From 0.998 upwards the image counts as invisible and adds no item.
    transparency = std::clamp(transparency, 0.0001, 0.9999);
    if (transparency >= 0.998)
        return;
    RenderItem item;
    item.diffuse = color;
    item.emissive = color;
    item.specular_power = 0;
    item.transparency = transparency;
    item.filter = true;
    item.world = owner_.get_world_matrix();
    item.vertex_buffer = buffer;
    // Two triangles for each side of the rectangle, with three vertices to a triangle.
    item.primitive_count = 4;
    item.vertex_count = 12;
    material::TextureSimple& shown = previous_texture_ ? *previous_texture_ : *texture_;
    shown.get_hard_texture(hardware, item.textures[RenderItem::emissive_slot]);
    // Not drawn while the picture is not on the device (loading, or lost
    // with it).
    if (item.textures[RenderItem::emissive_slot].texture == nullptr)
        return;
    context.add_item(item);
}

} // namespace norv::lib3d::node
