#pragma once
// Vertices on a graphics device, filled from float arrays and drawn as
// triangle lists. Positions are x, y, z triples; a position count that is
// not a multiple of 3 is refused.

#include <cstdint>

#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/creation_order.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/index_buffer.h"

namespace norv::lib3d::hard {

class VertexBuffer {
public:
    using Floats = SimpleArray<float>;
    using Ints = SimpleArray<int>;

    VertexBuffer() : creation_order_(next_creation_order()) {}
    virtual ~VertexBuffer() = default;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // When the buffer was made among the device objects; see creation_order.h.
    std::uint64_t get_creation_order() const { return creation_order_; }

    // Holds data on the device; false asks the owner to fill it again.
    virtual bool is_operational() const = 0;

    // Unlit, opaque white vertices; exactly two texture coordinates per vertex.
    virtual bool update(const Floats& positions, const Floats& texture_coordinates) = 0;
    // Normals (3 per vertex), colours (r, g, b, a per vertex, 0..1) and
    // texture coordinates (2 per vertex) are used when they have exactly that
    // many values; otherwise no normal, opaque white and (0, 0).
    virtual bool update(const Floats& positions, const Floats& normals, const Floats& colours,
                        const Floats& texture_coordinates) = 0;
    // The model streams. Skinned models (every weight and joint stream with
    // one value per vertex) are refused.
    virtual bool update(const Floats& positions, const Floats& normals, const Floats& u_tangents,
                        const Floats& v_tangents, const Floats& uv0, const Floats& uv1, const Floats& weights0,
                        const Floats& weights1, const Floats& weights2, const Ints& joints0, const Ints& joints1,
                        const Ints& joints2, const Ints& joints3) = 0;

    // Blends this buffer with a second one of the same vertex count.
    virtual bool draw_morph_indexed(VertexBuffer& second, IndexBuffer& index_buffer, int start_index,
                                    int primitive_count, int lowest_vertex_index, int vertex_count) = 0;
    virtual bool draw_morph(VertexBuffer& second, int first_vertex, int triangle_count) = 0;
    virtual bool draw(IndexBuffer& index_buffer, int start_index, int primitive_count, int lowest_vertex_index,
                      int vertex_count) = 0;
    // False, drawing nothing, when the range runs past the vertices.
    virtual bool draw_triangles(int first_vertex, int triangle_count) = 0;

private:
    std::uint64_t creation_order_;
};

} // namespace norv::lib3d::hard

template <>
struct norv::HardwareDataKind<norv::lib3d::hard::VertexBuffer> {
    static constexpr const char* name = "class norv::lib3d::hard::VertexBuffer";
};
