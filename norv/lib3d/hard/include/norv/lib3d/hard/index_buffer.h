#pragma once
// Triangle indices on a graphics device.

namespace norv::lib3d::hard {

class IndexBuffer {
public:
    IndexBuffer() = default;
    virtual ~IndexBuffer() = default;
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // Holds data on the device; false asks the owner to fill it again.
    virtual bool is_operational() const = 0;
    virtual bool update(const int* indices, int count) = 0;
    // Triangles from start_index, over the vertices lowest_vertex_index up to
    // lowest_vertex_index + vertex_count of the current vertex stream.
    virtual bool draw(int start_index, int primitive_count, int lowest_vertex_index, int vertex_count) = 0;
};

} // namespace norv::lib3d::hard
