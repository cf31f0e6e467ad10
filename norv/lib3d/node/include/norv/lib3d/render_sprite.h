#pragma once
// One textured quad. A sprite node keeps it inside itself and hands the
// context a pointer, which must stay valid until the context is drawn.

#include "norv/lib3d/render_item.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"

namespace norv::lib3d {

struct RenderSprite {
    // World space, in the slot order left-bottom, left-top, right-bottom,
    // right-top: the triangles (0, 1, 2) and (2, 1, 3).
    math::Vector3<float> corners[4];
    math::Vector2<float> texture_coordinates[4];
    // 0 opaque, towards 1 invisible.
    double transparency = 0;
    double specular_level = 0;
    // World z of the quad; sprites of one run share it.
    float depth = 0;
    // Multiplied into the picture.
    math::Vector3<float> colour;
    bool filter = false;
    TextureSlot texture;
};

} // namespace norv::lib3d
