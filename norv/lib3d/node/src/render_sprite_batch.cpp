#include "norv/lib3d/render_sprite_batch.h"

#include <cmath>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard {
namespace {

// Two triangles, (0, 1, 2) and (2, 1, 3), from the corner slots.
constexpr int corner_order[6] = {0, 1, 2, 2, 1, 3};

// The pixels of the pass's target, where quad edges are snapped so that they
// fall between pixels and texels land on pixel centres, as the device puts
// them (centres on integer coordinates). Each edge goes to the nearest pixel
// border, a tie towards the left and the top, so what is drawn lies within
// half a pixel of where it was asked for, whatever the camera's size against
// the target's. Without a known target a unit is a pixel; a camera that turns
// or foreshortens the plane has no pixel grid on it, and its sprites are not
// snapped.
class PixelGrid {
public:
    explicit PixelGrid(const RenderContext& context)
    {
        if (context.target_width <= 0 || context.target_height <= 0)
            return;
        math::Matrix4<float> m = context.projection;
        m *= math::inverse(context.camera_world);
        const Viewport& viewport = context.viewport;
        const double w = context.target_width;
        const double h = context.target_height;
        // The viewport in whole pixels, as the device sets it.
        const int width = static_cast<int>(w * (viewport.right + 1) / 2) - static_cast<int>(w * (viewport.left + 1) / 2);
        const int height =
            static_cast<int>(h - h * (viewport.bottom + 1) / 2) - static_cast<int>(h - h * (viewport.top + 1) / 2);
        const bool flat = m(0, 1) == 0 && m(1, 0) == 0 && m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 &&
                          m(3, 3) == 1 && m(0, 0) != 0 && m(1, 1) != 0;
        snaps_ = flat && width > 0 && height > 0;
        // Pixels from the viewport's left-top corner, rows downwards.
        x_per_unit_ = static_cast<double>(m(0, 0)) * width / 2;
        x_per_depth_ = static_cast<double>(m(0, 2)) * width / 2;
        x_offset_ = (static_cast<double>(m(0, 3)) + 1) * width / 2;
        y_per_unit_ = -static_cast<double>(m(1, 1)) * height / 2;
        y_per_depth_ = -static_cast<double>(m(1, 2)) * height / 2;
        y_offset_ = (1 - static_cast<double>(m(1, 3))) * height / 2;
    }

    math::Vector3<float> snap(const math::Vector3<float>& corner) const
    {
        if (!snaps_)
            return corner;
        const double x = x_per_unit_ * corner.x + x_per_depth_ * corner.z + x_offset_;
        const double y = y_per_unit_ * corner.y + y_per_depth_ * corner.z + y_offset_;
        return {static_cast<float>(corner.x + (edge(x) - x) / x_per_unit_),
                static_cast<float>(corner.y + (edge(y) - y) / y_per_unit_), corner.z};
    }

private:
    // The nearest pixel border; a pixel centre goes to the border before it,
    // also when float arithmetic has put it a hair past.
    static double edge(double pixels) { return std::ceil(pixels - tie) - 0.5; }

    static constexpr double tie = 1.0 / 1024;

    bool snaps_ = true;
    // A unit a pixel, rows downwards, until a target is known.
    double x_per_unit_ = 1;
    double x_per_depth_ = 0;
    double x_offset_ = 0;
    double y_per_unit_ = -1;
    double y_per_depth_ = 0;
    double y_offset_ = 0;
};

} // namespace

RenderSpriteBatch::RenderSpriteBatch(RenderContext& context, RenderSprite* sprite)
    : context_(context), texture_(sprite->texture.texture)
{
    add_sprite(sprite);
    Manager::add_dependent(this);
}

void RenderSpriteBatch::add_hardware(Hardware* hardware)
{
    add_data(hardware, hardware->create_vertex_buffer(true));
}

bool RenderSpriteBatch::draws_like(const RenderSprite& a, const RenderSprite& b)
{
    return a.depth == b.depth && a.transparency == b.transparency && a.colour == b.colour &&
           a.specular_level == b.specular_level && a.filter == b.filter && a.texture.wrap == b.texture.wrap;
}

void RenderSpriteBatch::add_sprite(RenderSprite* sprite)
{
    ++sprite_count_;
    for (std::size_t i = 0; i < run_count_; ++i) {
        std::vector<RenderSprite*>& sprites = runs_[i].sprites;
        if (draws_like(*sprites.back(), *sprite)) {
            sprites.push_back(sprite);
            return;
        }
    }
    if (run_count_ == runs_.size())
        runs_.emplace_back();
    runs_[run_count_++].sprites.push_back(sprite);
}

void RenderSpriteBatch::clear()
{
    for (std::size_t i = 0; i < run_count_; ++i)
        runs_[i].sprites.clear();
    run_count_ = 0;
    sprite_count_ = 0;
}

void RenderSpriteBatch::PrepareVB(VertexBuffer* vertex_buffer)
{
    if (positions_.count() != 18 * sprite_count_) {
        positions_ = SimpleArray<float>(18 * sprite_count_);
        texture_coordinates_ = SimpleArray<float>(12 * sprite_count_);
    }
    float* position = positions_.data();
    float* coordinate = texture_coordinates_.data();
    const PixelGrid grid(context_);
    for (std::size_t i = 0; i < run_count_; ++i) {
        const std::vector<RenderSprite*>& sprites = runs_[i].sprites;
        for (auto sprite = sprites.rbegin(); sprite != sprites.rend(); ++sprite) {
            for (const int corner : corner_order) {
                const math::Vector3<float> point = grid.snap((*sprite)->corners[corner]);
                *position++ = point.x;
                *position++ = point.y;
                *position++ = point.z;
                *coordinate++ = (*sprite)->texture_coordinates[corner].x;
                *coordinate++ = (*sprite)->texture_coordinates[corner].y;
            }
        }
    }
    if (!vertex_buffer->update(positions_, texture_coordinates_))
        throw Gluck("norv::lib3d::hard::RenderSpriteBatch::PrepareVB", "vb->update() failed");
}

void RenderSpriteBatch::render(Hardware* hardware, RenderContext& context)
{
    if (sprite_count_ == 0)
        return;
    VertexBuffer* vertex_buffer = find_data(hardware);
    PrepareVB(vertex_buffer);
    std::int32_t first = 0;
    for (std::size_t i = 0; i < run_count_; ++i) {
        const std::vector<RenderSprite*>& sprites = runs_[i].sprites;
        const RenderSprite& newest = *sprites.back();
        const auto count = static_cast<std::int32_t>(sprites.size());
        RenderItem item;
        item.world = math::Matrix4<float>();
        item.world(2, 3) = newest.depth;
        item.filter = newest.filter;
        item.diffuse = newest.colour;
        item.emissive = newest.colour;
        item.specular_power = newest.specular_level;
        item.transparency = newest.transparency;
        item.textures[RenderItem::emissive_slot] = newest.texture;
        item.vertex_buffer = vertex_buffer;
        item.start_index = 2 * first;
        item.primitive_count = 2 * count;
        item.first_vertex = 6 * first;
        item.vertex_count = 6 * count;
        context.add_item(item);
        first += count;
    }
}

} // namespace norv::lib3d::hard
