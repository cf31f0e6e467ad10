#pragma once
// The sprites of one hardware texture in a render context, drawn from one
// vertex buffer per device. Sprites with equal drawing values form a run that
// becomes a single render item, so a texture costs one draw per run rather
// than one per sprite. The batch lives beside the render context because
// each uses the other: the context makes and empties batches, a batch adds
// its items to the context. Main thread only.

#include <cstddef>
#include <optional>
#include <vector>

#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/pixel_grid.h"
#include "norv/lib3d/render_sprite.h"

namespace norv::lib3d {
class RenderContext;
} // namespace norv::lib3d

namespace norv::lib3d::hard {

class RenderSpriteBatch : public HardwareDependentObject<Manager, VertexBuffer> {
public:
    // Keyed by the first sprite's hardware texture. Registers with the
    // hardware manager, which offers it every device present; the base
    // unregisters it, dropping the buffers.
    RenderSpriteBatch(RenderContext& context, RenderSprite* sprite);

    // A dynamic vertex buffer for the device.
    void add_hardware(Hardware* hardware) override;

    // Joins the first run whose newest sprite has equal drawing values, as
    // its newest sprite, or starts a new run after the others.
    void add_sprite(RenderSprite* sprite);
    // No sprites and no runs; the vertex buffers and the room stay.
    void clear();
    // Uploads every sprite, run by run and newest first within a run, as two
    // triangles whose edges are snapped to the borders of the context's
    // target pixels. Only the sprites whose corners or texture coordinates
    // changed since the last call are built again, and a buffer that still
    // holds the same vertices is not filled again. norv::Gluck when the
    // upload fails.
    void PrepareVB(VertexBuffer* vertex_buffer);
    // Fills the device's buffer and appends one render item per run to the
    // context; nothing without sprites. norv::Gluck "Data not found" for a
    // device the batch has no buffer for.
    void render(Hardware* hardware, RenderContext& context);

    Texture* get_texture() const { return texture_; }
    RenderContext& get_context() const { return context_; }
    std::size_t get_run_count() const { return run_count_; }
    std::size_t get_sprite_count() const { return sprite_count_; }

    // Equal depths, transparencies, specular levels, filters and wrap flags,
    // and colours within 1.1920929e-7 per component.
    static bool draws_like(const RenderSprite& a, const RenderSprite& b);

private:
    // Sprites in arrival order; drawn from the newest.
    struct Run {
        std::vector<RenderSprite*> sprites;
    };

    RenderContext& context_;
    Texture* texture_;
    // The first run_count_ runs are live; the others keep their room for the
    // next frame.
    std::vector<Run> runs_;
    std::size_t run_count_ = 0;
    std::size_t sprite_count_ = 0;
    // What a sprite's vertices are made of, as they were last built: the
    // leading members of RenderSprite.
    struct Source {
        math::Vector3<float> corners[4];
        math::Vector2<float> texture_coordinates[4];
    };

    // Snaps one sprite's corners into its six vertices at the given place.
    void build(const RenderSprite& sprite, const PixelGrid& grid, std::size_t place);

    // Reused while the sprite count stays the same.
    SimpleArray<float> positions_;
    SimpleArray<float> texture_coordinates_;
    // In drawing order, one a sprite, with the grid the corners went to.
    std::vector<Source> sources_;
    std::optional<PixelGrid> grid_;
    // The buffer that holds the vertices as built; none after a change.
    const VertexBuffer* filled_ = nullptr;
};

} // namespace norv::lib3d::hard
