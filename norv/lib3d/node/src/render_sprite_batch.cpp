/*
 * Draws the sprites of one texture from one vertex buffer with few items. add_sprite groups
 * sprites that share their drawing state into runs; render() lays the runs one after another in
 * the buffer through PrepareVB and adds one item per run to the context. Vertices are cached
 * between passes and only rebuilt or uploaded when something changed. The runs hold plain
 * pointers, so a sprite must stay alive until the batch is rendered and cleared.
 */
#include "norv/lib3d/render_sprite_batch.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard {
namespace {

// Two triangles, (0, 1, 2) and (2, 1, 3), from the corner slots.
constexpr int corner_order[6] = {0, 1, 2, 2, 1, 3};

// A sprite's corners and texture coordinates lead it, laid out as a source
// is, so that both are compared and copied in one go.
static_assert(std::is_standard_layout_v<RenderSprite> && offsetof(RenderSprite, corners) == 0 &&
              offsetof(RenderSprite, texture_coordinates) == sizeof(RenderSprite::corners));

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

// Compares what an item holds once for its whole run. Corners and texture coordinates are left
// out, since they go into the vertices, and the texture itself is already the same throughout the
// batch.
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
        // The members of a run are alike, so comparing with one of them is enough. The sprite may
        // join a run that is not the latest, so the buffer order can differ from the order of
        // adding.
        if (draws_like(*sprites.back(), *sprite)) {
            sprites.push_back(sprite);
            return;
        }
    }
    // Only the first run_count_ entries of runs_ are in use. The rest are empty leftovers of
    // earlier passes, whose vectors keep their room and are taken again before the list grows.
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

// Writes one sprite's quad at its place in the arrays. Six vertices take 18 position floats and 12
// coordinate floats, so place 2 starts at floats 36 and 24.
void RenderSpriteBatch::build(const RenderSprite& sprite, const PixelGrid& grid, std::size_t place)
{
    static_assert(std::is_trivially_copyable_v<Source> &&
                  sizeof(Source) == offsetof(RenderSprite, texture_coordinates) + sizeof(sprite.texture_coordinates));
    // The copy keeps the corners as they were before snapping, because PrepareVB compares it with
    // the sprite's own unsnapped corners.
    std::memcpy(static_cast<void*>(&sources_[place]), &sprite, sizeof(Source));
    // Four corners snapped, six vertices written.
    math::Vector3<float> points[4];
    for (int corner = 0; corner < 4; ++corner)
        points[corner] = grid.snap(sprite.corners[corner]);
    float* position = positions_.data() + 18 * place;
    float* coordinate = texture_coordinates_.data() + 12 * place;
    for (const int corner : corner_order) {
        *position++ = points[corner].x;
        *position++ = points[corner].y;
        *position++ = points[corner].z;
        *coordinate++ = sprite.texture_coordinates[corner].x;
        *coordinate++ = sprite.texture_coordinates[corner].y;
    }
}

void RenderSpriteBatch::PrepareVB(VertexBuffer* vertex_buffer)
{
    const PixelGrid grid(context_);
    // Snapped positions depend on the grid, so a changed grid outdates every vertex even when no
    // sprite moved.
    bool all = grid_ != grid;
    // A changed sprite count replaces the arrays. Nothing in them can be kept, so all is set and
    // the fresh sources_ entries are never compared.
    if (sources_.size() != sprite_count_) {
        positions_ = SimpleArray<float>(18 * sprite_count_);
        texture_coordinates_ = SimpleArray<float>(12 * sprite_count_);
        sources_.resize(sprite_count_);
        all = true;
    }
    // Whatever is built below is in no buffer yet.
    if (all)
        filled_ = nullptr;
    grid_ = grid;
    std::size_t place = 0;
    for (std::size_t i = 0; i < run_count_; ++i) {
        const std::vector<RenderSprite*>& sprites = runs_[i].sprites;
        // Each run is laid out newest first. Places run on from one run to the next, in the same
        // order that render() counts them.
        for (auto sprite = sprites.rbegin(); sprite != sprites.rend(); ++sprite, ++place) {
            // Equal bits make equal vertices.
            if (all || std::memcmp(&sources_[place], *sprite, sizeof(Source)) != 0) {
                filled_ = nullptr;
                build(**sprite, grid, place);
            }
        }
    }
    // The upload is skipped only if this very buffer received the current arrays and still works.
    // filled_ remembers a single buffer, so drawing by turns on two hardwares uploads each time.
    if (filled_ == vertex_buffer && vertex_buffer->is_operational())
        return;
    if (!vertex_buffer->update(positions_, texture_coordinates_))
        throw Gluck("norv::lib3d::hard::RenderSpriteBatch::PrepareVB", "vb->update() failed");
    // Set only after a successful update; a throw above never marks the buffer as filled.
    filled_ = vertex_buffer;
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
        // The vertices carry no depth of their own when Sprite made them (its corners have z = 0),
        // so the run's shared depth enters as the z translation.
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
        // first counts the sprites of earlier runs. With runs of 3 and 2 sprites, the second
        // begins at vertex 18 and holds 12 vertices, which make 4 triangles.
        item.first_vertex = 6 * first;
        item.vertex_count = 6 * count;
        context.add_item(item);
        first += count;
    }
}

} // namespace norv::lib3d::hard
