// Turning a filled render context into its drawing order.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "norv/lib3d/hard/creation_order.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d {

namespace {

using Matrix = math::Matrix4<float>;

// Derives the range and factors from the attenuation kind. Intensity 9 gives a linear light range
// 9 and a quadratic one range 3, the distance at which 9 / d or 9 / d² has dropped to 1. Other
// kinds get range 1 whatever their intensity.
void complete(RenderLight& light)
{
    switch (light.attenuation) {
    case Attenuation::linear:
        light.range = light.intensity;
        light.attenuation_factors = {0, 1, 0};
        break;
    case Attenuation::quadratic:
        light.range = std::sqrt(light.intensity);
        light.attenuation_factors = {0, 0, 1};
        break;
    default:
        light.range = 1.0;
        light.attenuation_factors = {1, 0, 0};
        break;
    }
}

// Transparency must be exactly 0, so even the 0.001 that emitters and gradients set sends an item
// to the blended list.
bool is_opaque(const RenderItem& item)
{
    return item.transparency == 0.0 && !item.textures[RenderItem::diffuse_slot].has_alpha &&
           !item.textures[RenderItem::emissive_slot].has_alpha;
}

// Falls back to the emissive texture so that items without a diffuse one, such as emitter batches,
// are still grouped by texture.
const hard::Texture* texture_key(const RenderItem& item)
{
    const hard::Texture* diffuse = item.textures[RenderItem::diffuse_slot].texture;
    return diffuse != nullptr ? diffuse : item.textures[RenderItem::emissive_slot].texture;
}

math::Vector3<float> translation(const Matrix& m)
{
    return {m(0, 3), m(1, 3), m(2, 3)};
}

// Farther (smaller priority) first; then the later made texture, then the
// later made vertex buffer. Their addresses would group them as well, but
// in another order each run, and items at one depth overlap.
bool precedes(const SortEntry& a, const SortEntry& b)
{
    if (a.priority != b.priority)
        return a.priority < b.priority;
    // Opaque entries share the priority -1, so these keys alone order them. Entries equal in every
    // key keep the order they were added in, since the sort is stable.
    const std::uint64_t a_texture = hard::creation_order_of(a.texture);
    const std::uint64_t b_texture = hard::creation_order_of(b.texture);
    if (a_texture != b_texture)
        return a_texture > b_texture;
    return hard::creation_order_of(a.vertex_buffer) > hard::creation_order_of(b.vertex_buffer);
}

// Bottom-up merge sort, stable because a merge takes from the left run on
// ties. The scratch list keeps its room between frames.
void merge_sort(std::vector<SortEntry>& entries, std::vector<SortEntry>& scratch)
{
    const std::size_t n = entries.size();
    if (n < 2)
        return;
    scratch.resize(n);
    SortEntry* from = entries.data();
    SortEntry* to = scratch.data();
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            // Clamping lets the last runs be short or missing: with n = 5 and width 2, low = 4
            // gives middle = high = 5, and the lone entry is merged with an empty run, which
            // copies it across.
            const std::size_t middle = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::merge(from + low, from + middle, from + middle, from + high, to + low, precedes);
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the scratch list. Five entries take passes
    // of width 1, 2 and 4, so they are copied back.
    if (from != entries.data())
        std::copy(from, from + n, entries.data());
}

} // namespace

// Culls items against the frustum and sorts the rest as two lists, opaque and blended, then joins
// them. Entries refer to items by index, so items_ must not be reordered afterwards.
void RenderContext::cull_and_sort()
{
    view = inverse(camera_world);
    for (RenderLight& light : lights_)
        complete(light);

    const node::Camera* camera = node::Camera::get_current();
    const bool along_z = camera != nullptr && camera->is_orthographic();
    const math::Vector3<float> eye = translation(camera_world);

    sort_entries_.clear();
    transparent_entries_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RenderItem& item = items_[i];
        // A radius of 0 means the item has no bounds to test, so it is kept. Others are tested in
        // view space, where the frustum's planes are defined.
        if (culling && item.bounds.radius != 0) {
            Matrix to_view = view;
            to_view *= item.world;
            if (frustum.classify(item.bounds.transform(to_view)) == Frustum::Side::outside)
                continue;
        }
        SortEntry entry{0, static_cast<std::int32_t>(i), -1.0f, item.vertex_buffer, texture_key(item)};
        if (is_opaque(item)) {
            item.priority = -1.0;
            sort_entries_.push_back(entry);
            continue;
        }
        const math::Vector3<float> position = translation(item.world);
        // An orthographic view measures depth along the world's z axis alone, so sideways offset
        // does not affect the order.
        const double distance = along_z ? std::abs(position.z - eye.z) : position.distance(eye);
        // Maps distance into (0, 1], falling as it grows: 0 gives 1, 1 gives 0.5, 3 gives 0.25.
        // The added 1 also keeps an item at the eye from dividing by zero.
        item.priority = 1 / (distance + 1);
        entry.priority = static_cast<float>(item.priority);
        transparent_entries_.push_back(entry);
    }

    merge_sort(sort_entries_, sort_scratch_);
    merge_sort(transparent_entries_, sort_scratch_);
    // Taken before the blended entries are appended, so it marks where they begin in the joined
    // list.
    opaque_count_ = static_cast<std::int32_t>(sort_entries_.size());
    sort_entries_.insert(sort_entries_.end(), transparent_entries_.begin(), transparent_entries_.end());
}

} // namespace norv::lib3d
