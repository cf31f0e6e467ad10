#pragma once
// One drawable of a frame: geometry in device buffers, material values,
// textures, world matrix and bounding sphere. A plain value that scene nodes
// fill and copy into the render context.

#include <cstdint>

#include "norv/lib3d/hard/index_buffer.h"
#include "norv/lib3d/hard/texture.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/math/bounding_sphere.h"
#include "norv/math/matrix4.h"
#include "norv/math/vector3.h"

namespace norv::lib3d {

struct TextureSlot {
    hard::Texture* texture = nullptr;
    bool wrap = true;
    bool has_alpha = false;
};

// "BM_ALPHA", "BM_ADD", "BM_ADD_ALPHA" in scene files.
enum class BlendMode : std::int32_t {
    alpha = 0,
    add = 1,
    add_alpha = 2,
};

struct RenderItem {
    enum Slot { diffuse_slot, emissive_slot, bump_slot, reflection_slot, slot_count };

    math::Vector3<float> diffuse{1, 1, 1};
    math::Vector3<float> emissive{1, 1, 1};
    math::Vector3<float> specular{1, 1, 1};
    math::Vector3<float> reflection{1, 1, 1};
    double specular_power = 0;
    // 0 opaque, towards 1 invisible.
    double transparency = 0;
    TextureSlot textures[slot_count];
    // All zero until the node that draws the item sets it.
    math::Matrix4<float> world = zero_matrix();
    // In the geometry's own coordinates.
    math::BoundingSphere bounds;
    hard::VertexBuffer* vertex_buffer = nullptr;
    // Indexed: index_buffer, start_index, primitive_count, first_vertex as the
    // lowest index and vertex_count. Otherwise primitive_count triangles from
    // first_vertex.
    std::int32_t start_index = 0;
    std::int32_t primitive_count = 0;
    hard::IndexBuffer* index_buffer = nullptr;
    std::int32_t first_vertex = 0;
    std::int32_t vertex_count = 0;
    // Linear texture filtering.
    bool filter = true;
    BlendMode blend_mode = BlendMode::alpha;
    // Written when the context is sorted.
    double priority = 0;

    static math::Matrix4<float> zero_matrix();
};

} // namespace norv::lib3d
