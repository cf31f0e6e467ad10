#pragma once

#include <vector>

#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/vertex_buffer.h"

namespace norv::lib3d::hard::recording {

// Keeps the vertices of the last update in memory, per stream. A dynamic
// buffer loses them with the device.
class VertexBuffer : public hard::VertexBuffer, public DeviceResource {
public:
    VertexBuffer(DeviceResource::List& resources, bool dynamic) : DeviceResource(resources), dynamic_(dynamic) {}

    bool is_operational() const override { return valid_; }

    bool update(const Floats& positions, const Floats& texture_coordinates) override;
    bool update(const Floats& positions, const Floats& normals, const Floats& colours,
                const Floats& texture_coordinates) override;
    bool update(const Floats& positions, const Floats& normals, const Floats& u_tangents, const Floats& v_tangents,
                const Floats& uv0, const Floats& uv1, const Floats& weights0, const Floats& weights1,
                const Floats& weights2, const Ints& joints0, const Ints& joints1, const Ints& joints2,
                const Ints& joints3) override;

    // Every draw answers false, drawing nothing, when its range runs past the
    // vertices or the indices, or the morph buffers differ in size.
    bool draw_morph_indexed(hard::VertexBuffer& second, hard::IndexBuffer& index_buffer, int start_index,
                            int primitive_count, int lowest_vertex_index, int vertex_count) override;
    bool draw_morph(hard::VertexBuffer& second, int first_vertex, int triangle_count) override;
    bool draw(hard::IndexBuffer& index_buffer, int start_index, int primitive_count, int lowest_vertex_index,
              int vertex_count) override;
    bool draw_triangles(int first_vertex, int triangle_count) override;

    void lose() override;
    void release() override;

    bool is_dynamic() const { return dynamic_; }
    int get_vertex_count() const { return vertex_count_; }
    // Three values per vertex.
    const std::vector<float>& get_positions() const { return positions_; }
    // Three per vertex, or none.
    const std::vector<float>& get_normals() const { return normals_; }
    // r, g, b, a per vertex; opaque white when none were given.
    const std::vector<float>& get_colours() const { return colours_; }
    // Two per vertex; (0, 0) when none were given.
    const std::vector<float>& get_texture_coordinates() const { return texture_coordinates_; }

private:
    // Keeps the optional streams that hold exactly their values per vertex.
    void store(const Floats& positions, const Floats& normals, const Floats& colours,
               const Floats& texture_coordinates);
    bool covers(long long first_vertex, long long count) const;
    bool morphs_with(const hard::VertexBuffer& second) const;

    bool dynamic_;
    bool valid_ = false;
    int vertex_count_ = 0;
    std::vector<float> positions_;
    std::vector<float> normals_;
    std::vector<float> colours_;
    std::vector<float> texture_coordinates_;
    // The colours and texture coordinates hold their fallback values.
    bool white_ = false;
    bool no_texture_coordinates_ = false;
};

} // namespace norv::lib3d::hard::recording
