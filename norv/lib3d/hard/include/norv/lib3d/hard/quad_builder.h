#pragma once
// Textured quads in pixel units at one depth, collected and then written to
// a vertex buffer in one upload: the symbol-atlas text draws its glyphs so.
// A short-lived value made with the depth and the texture's size.

#include <vector>

#include "norv/lib3d/hard/vertex_buffer.h"

namespace norv::lib3d::hard {

class QuadBuilder {
public:
    QuadBuilder(float z, int texture_width, int texture_height)
        : z_(z), texture_width_(texture_width), texture_height_(texture_height)
    {
    }

    // Two triangles covering x..x+w, y..y+h (y upwards) that show the texture
    // rectangle of pw x ph pixels whose top-left pixel is (px, py). Image rows
    // run downwards, so the lower edge takes the rectangle's lower edge.
    void add_quad(float x, float y, float w, float h, int px, int py, int pw, int ph);
    // Positions and texture coordinates through the buffer's four-array
    // update; its answer.
    bool fill_vb(VertexBuffer* vertex_buffer) const;

    // Three per vertex.
    const std::vector<float>& get_positions() const { return positions_; }
    // Two per vertex.
    const std::vector<float>& get_texture_coordinates() const { return texture_coordinates_; }

private:
    void add_vertex(float x, float y, float u, float v);

    float z_;
    int texture_width_;
    int texture_height_;
    std::vector<float> positions_;
    std::vector<float> texture_coordinates_;
};

} // namespace norv::lib3d::hard
