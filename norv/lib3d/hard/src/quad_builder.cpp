/*
 * Collects textured rectangles as plain triangles, six vertices each, and copies them into a
 * vertex buffer on request. Filling leaves the collected quads in place, so the same builder can
 * fill again.
 */
#include "norv/lib3d/hard/quad_builder.h"

#include <algorithm>

namespace norv::lib3d::hard {
namespace {

SimpleArray<float> to_array(const std::vector<float>& values)
{
    SimpleArray<float> array(values.size());
    std::copy(values.begin(), values.end(), array.data());
    return array;
}

} // namespace

// The pixel rectangle counts py downwards, so its lower edge goes to y and its upper edge to y +
// h. In a 256 by 128 texture, px 64, py 32, pw 64, ph 32 gives u 0.25 to 0.5 and v 0.25 at the
// top, 0.5 at the bottom.
void QuadBuilder::add_quad(float x, float y, float w, float h, int px, int py, int pw, int ph)
{
    const auto width = static_cast<float>(texture_width_);
    const auto height = static_cast<float>(texture_height_);
    const float left = static_cast<float>(px) / width;
    const float right = left + static_cast<float>(pw) / width;
    const float bottom = static_cast<float>(py + ph) / height;
    const float top = bottom - static_cast<float>(ph) / height;
    add_vertex(x, y, left, bottom);
    add_vertex(x, y + h, left, top);
    add_vertex(x + w, y, right, bottom);
    add_vertex(x + w, y, right, bottom);
    add_vertex(x, y + h, left, top);
    add_vertex(x + w, y + h, right, top);
}

void QuadBuilder::add_vertex(float x, float y, float u, float v)
{
    positions_.insert(positions_.end(), {x, y, z_});
    texture_coordinates_.insert(texture_coordinates_.end(), {u, v});
}

bool QuadBuilder::fill_vb(VertexBuffer* vertex_buffer) const
{
    // The two empty arrays are the normals and colours. The pointer is used unchecked, so it must
    // not be null.
    return vertex_buffer->update(to_array(positions_), SimpleArray<float>(), SimpleArray<float>(),
                                 to_array(texture_coordinates_));
}

} // namespace norv::lib3d::hard
