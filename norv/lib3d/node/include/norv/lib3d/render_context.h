#pragma once
// What one camera pass draws. A camera fills the context with its matrices
// and walks its scene, whose visible nodes append render items and lights;
// the hardware then culls and sorts it and draws it in that order. The owner
// resets the context before each pass rather than making a new one, so
// filling and sorting it allocate nothing for up to 1000 items and 10 lights.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "norv/lib3d/frustum.h"
#include "norv/lib3d/hard/texture.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/render_item.h"
#include "norv/lib3d/render_light.h"
#include "norv/lib3d/render_sprite.h"
#include "norv/math/matrix4.h"
#include "norv/math/vector3.h"

namespace norv::lib3d::hard {
class Hardware;
class RenderSpriteBatch;
} // namespace norv::lib3d::hard

namespace norv::lib3d {

// Normalised device coordinates (-1..1, y upwards).
struct Viewport {
    double left = -1.0;
    double right = -1.0;
    double top = -1.0;
    double bottom = -1.0;
};

// One item that survived culling, in drawing order.
struct SortEntry {
    // 0: a render item, the only kind there is.
    std::uint8_t kind = 0;
    // Position in the item list.
    std::int32_t item_index = 0;
    float priority = 0;
    // Grouping keys for the opaque items.
    const hard::VertexBuffer* vertex_buffer = nullptr;
    // The diffuse texture, else the emissive one.
    const hard::Texture* texture = nullptr;
};

class RenderContext {
public:
    static constexpr int reserved_lights = 10;
    static constexpr int reserved_items = 1000;

    RenderContext();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Back to the state of a new pass: identity matrices, viewport -1.0 on
    // every side, no ambient light, colour clearing and culling on, no
    // items, shadow items, lights or sort entries, and every sprite batch
    // empty. The frustum and the camera extra values stay as they were. Keeps
    // every list's room and every batch.
    void reset();

    // The item may be one of the list's own. The reference holds until the
    // next item is added, so a node may fill its item in place.
    RenderItem& add_item(const RenderItem& item)
    {
        items_.push_back(item);
        return items_.back();
    }
    // The models' shadow pass; the hardware does not draw these.
    void add_shadow_item(const RenderItem& item) { shadow_items_.push_back(item); }
    void add_light(const RenderLight& light) { lights_.push_back(light); }
    // The pointer is kept, not the sprite, until the pass is drawn. The
    // sprite joins the batch of its hardware texture, made for the first
    // sprite of that texture; batches need the hardware manager.
    void add_sprite(RenderSprite* sprite);
    // Each batch, in the order its texture was made (no texture first),
    // appends its items for the device.
    // The device calls it first when it draws the context.
    void render_sprite_batches(hard::Hardware* hardware);

    const std::vector<RenderItem>& get_items() const { return items_; }
    const std::vector<RenderItem>& get_shadow_items() const { return shadow_items_; }
    const std::vector<RenderLight>& get_lights() const { return lights_; }
    // The first get_opaque_count() entries are the opaque items.
    const std::vector<SortEntry>& get_sort_entries() const { return sort_entries_; }
    std::int32_t get_opaque_count() const { return opaque_count_; }
    // Keyed by the texture's creation order (hard/creation_order.h).
    const std::map<std::uint64_t, std::unique_ptr<hard::RenderSpriteBatch>>& get_sprite_batches() const
    {
        return sprite_batches_;
    }

    // Sets the view to the inverse of the camera world and the lights' ranges
    // and attenuation factors from their attenuation, drops the items whose
    // bounding spheres lie outside the frustum (radius 0: never) and orders
    // the rest into the sort entries: opaque items first, grouped by texture
    // and then vertex buffer, then the transparent ones from the farthest to
    // the nearest. Distance is along z alone when the current camera is
    // orthographic. Textures and vertex buffers are compared by the order
    // they were made, so a run draws alike every time. Ties keep the order
    // the items were added in.
    void cull_and_sort();

    // The values of the pass, set by the camera that fills the context.
    math::Matrix4<float> projection;
    math::Matrix4<float> camera_world;
    Viewport viewport;
    // The inverse of camera_world, set when the context is sorted.
    math::Matrix4<float> view;
    // The sum of the ambient lights.
    math::Vector3<float> ambient;
    // The hardware clears colour as well as depth.
    bool clear_colour = true;
    // In view space.
    Frustum frustum;
    math::Vector3<float> fog_colour;
    // Not 0: the frame is cleared to the fog colour.
    double fog_range = 0;
    // Items are tested against the frustum.
    bool culling = true;
    // Four values of the camera's type.
    float camera_extra[4] = {0, 0, 0, 0};
    // The size in pixels of the surface the pass is drawn into, set by the
    // device before the sprite batches; they snap to its pixels. 0: one unit
    // a pixel.
    int target_width = 0;
    int target_height = 0;

private:
    std::vector<RenderLight> lights_;
    std::vector<RenderItem> items_;
    std::int32_t opaque_count_ = 0;
    std::vector<RenderItem> shadow_items_;
    std::vector<SortEntry> sort_entries_;
    std::map<std::uint64_t, std::unique_ptr<hard::RenderSpriteBatch>> sprite_batches_;
    // Working room of cull_and_sort, reserved like the lists it sorts.
    std::vector<SortEntry> transparent_entries_;
    std::vector<SortEntry> sort_scratch_;
};

} // namespace norv::lib3d
