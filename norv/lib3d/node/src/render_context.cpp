/*
 * Gathers the lights, items and sprites of one pass and turns the sprites into items. add_sprite
 * files sprites into one batch per texture, and render_sprite_batches has the batches add their
 * items back to this context, so it must run once the pass's sprites are in. reset() empties the
 * context for the next pass.
 */
#include "norv/lib3d/render_context.h"

#include "norv/lib3d/hard/creation_order.h"
#include "norv/lib3d/render_sprite_batch.h"

namespace norv::lib3d {

RenderContext::RenderContext()
{
    lights_.reserve(reserved_lights);
    items_.reserve(reserved_items);
    shadow_items_.reserve(reserved_items);
    // Every surviving item gets an entry, so sorting a full list allocates
    // nothing either.
    sort_entries_.reserve(reserved_items);
    transparent_entries_.reserve(reserved_items);
    sort_scratch_.reserve(reserved_items);
    reset();
}

RenderContext::~RenderContext() = default;

void RenderContext::reset()
{
    projection = {};
    camera_world = {};
    viewport = {};
    view = {};
    ambient = {};
    clear_colour = true;
    fog_colour = {};
    fog_range = 0;
    culling = true;
    // clear() keeps the room, which the next pass fills again.
    lights_.clear();
    items_.clear();
    opaque_count_ = 0;
    shadow_items_.clear();
    sort_entries_.clear();
    // Batches are emptied but stay in the map, so a texture that turns up again finds its batch
    // and vertex buffers. A batch left empty adds no items when rendered.
    for (auto& [texture, batch] : sprite_batches_)
        batch->clear();
}

void RenderContext::add_sprite(RenderSprite* sprite)
{
    const std::uint64_t key = hard::creation_order_of(sprite->texture.texture);
    const auto found = sprite_batches_.find(key);
    // A new batch takes the sprite in its constructor, so either path adds it exactly once.
    if (found != sprite_batches_.end())
        found->second->add_sprite(sprite);
    else
        sprite_batches_.emplace(key, std::make_unique<hard::RenderSpriteBatch>(*this, sprite));
}

void RenderContext::render_sprite_batches(hard::Hardware* hardware)
{
    for (auto& [texture, batch] : sprite_batches_)
        batch->render(hardware, *this);
}

} // namespace norv::lib3d
