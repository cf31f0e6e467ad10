/*
 * Keeps everything a display device would draw in memory. The factories build objects on one
 * shared resource list, and render copies the sorted context into a growing list of drawings. The
 * window pointer and the lost flag decide whether the device is operational: set_mode sets the one
 * and clears the other, stop_mode drops the window, and lose_device raises the flag that the next
 * start_frame lowers.
 */
#include "norv/lib3d/hard/recording/hardware.h"

#include <utility>

#include "norv/lib3d/hard/recording/index_buffer.h"
#include "norv/lib3d/hard/recording/point_buffer.h"
#include "norv/lib3d/hard/recording/render_target.h"
#include "norv/lib3d/hard/recording/texture.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"

namespace norv::lib3d::hard::recording {

Hardware::Hardware(const String& description) : description_(description) {}

Hardware::~Hardware()
{
    // Must come before detach_all, while the objects are still listed and can be told to release
    // their data.
    stop_mode();
    DeviceResource::detach_all(resources_);
}

Hardware::Size Hardware::get_client_size() const
{
    Size size;
    if (window_ != nullptr)
        window_->get_client_size(size.width, size.height);
    return size;
}

int Hardware::get_width() const
{
    return get_client_size().width;
}

int Hardware::get_height() const
{
    return get_client_size().height;
}

bool Hardware::start_scene(double, double, double, double)
{
    return is_operational();
}

bool Hardware::set_mode(Window& window, const ModeRow& row)
{
    // A refusal leaves the previous window, row and lost flag as they were.
    if (!accepts_modes_)
        return false;
    // Only the address is kept, so the window must live until stop_mode or the next set_mode.
    window_ = &window;
    mode_ = row;
    lost_ = false;
    return true;
}

void Hardware::stop_mode()
{
    for (DeviceResource* resource : resources_)
        resource->release();
    window_ = nullptr;
    mode_.clear();
    lost_ = false;
}

int Hardware::render(RenderContext& context, hard::RenderTarget& target)
{
    context.target_width = target.get_width();
    context.target_height = target.get_height();
    // Batches must become items before the sort, or the sprites would miss it.
    context.render_sprite_batches(this);
    context.cull_and_sort();
    const Viewport& viewport = context.viewport;
    // A refusal also returns 0, with the context already sorted but nothing recorded.
    if (!target.start_scene(viewport.left, viewport.right, viewport.top, viewport.bottom))
        return 0;
    Drawing drawing{&target, target.get_name(), viewport, {}, context.get_opaque_count(), context.get_lights()};
    drawing.items.reserve(context.get_sort_entries().size());
    // Entries hold indices into the items: entries for 2, 0 record item 2, then item 0.
    for (const SortEntry& entry : context.get_sort_entries())
        drawing.items.push_back(context.get_items()[static_cast<std::size_t>(entry.item_index)]);
    drawings_.push_back(std::move(drawing));
    return 0;
}

std::unique_ptr<hard::Texture> Hardware::create_texture(int level_count, int format, int width, int height)
{
    return std::make_unique<Texture>(resources_, level_count, format, width, height);
}

std::unique_ptr<hard::TextureCubic> Hardware::create_texture_cubic(int level_count, int format, int width,
                                                                   int height)
{
    return std::make_unique<TextureCubic>(resources_, level_count, format, width, height);
}

std::unique_ptr<hard::VertexBuffer> Hardware::create_vertex_buffer(bool dynamic)
{
    return std::make_unique<VertexBuffer>(resources_, dynamic);
}

std::unique_ptr<hard::IndexBuffer> Hardware::create_index_buffer()
{
    return std::make_unique<IndexBuffer>(resources_);
}

std::unique_ptr<hard::PointBuffer> Hardware::create_point_buffer()
{
    return std::make_unique<PointBuffer>(resources_);
}

std::unique_ptr<hard::RenderTarget> Hardware::create_render_target(const Atom& name, int width, int height)
{
    return std::make_unique<recording::RenderTarget>(resources_, name, width, height);
}

hard::Texture* Hardware::find_render_target_texture(const Atom& name)
{
    for (DeviceResource* resource : resources_) {
        // The list mixes all kinds of objects, so the cast skips those that are not render
        // targets. Among equal names the first in the list wins.
        auto* target = dynamic_cast<recording::RenderTarget*>(resource);
        if (target != nullptr && target->get_name() == name)
            return &target->get_texture();
    }
    return nullptr;
}

bool Hardware::start_frame()
{
    if (window_ == nullptr)
        return false;
    // Clearing the flag here makes the device operational again at once, so only this one frame is
    // refused.
    if (lost_) {
        lost_ = false;
        return false;
    }
    return true;
}

void Hardware::lose_device()
{
    if (!is_operational())
        return;
    for (DeviceResource* resource : resources_)
        resource->lose();
    lost_ = true;
}

} // namespace norv::lib3d::hard::recording
