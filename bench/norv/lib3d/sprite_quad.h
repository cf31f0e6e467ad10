#pragma once
// A sprite as the benchmarks hand it to a render context: a white, opaque
// square of a texture with its picture upright.

#include "norv/lib3d/render_sprite.h"

namespace norv::bench {

inline lib3d::RenderSprite sprite_quad(float x, float y, float size, lib3d::hard::Texture* texture)
{
    lib3d::RenderSprite s;
    s.corners[0] = {x, y, 0};
    s.corners[1] = {x, y + size, 0};
    s.corners[2] = {x + size, y, 0};
    s.corners[3] = {x + size, y + size, 0};
    s.texture_coordinates[0] = {0, 1};
    s.texture_coordinates[1] = {0, 0};
    s.texture_coordinates[2] = {1, 1};
    s.texture_coordinates[3] = {1, 0};
    s.colour = {1, 1, 1};
    s.texture.texture = texture;
    return s;
}

} // namespace norv::bench
