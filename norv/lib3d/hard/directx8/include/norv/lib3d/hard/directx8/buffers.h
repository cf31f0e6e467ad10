#pragma once
// Vertex, index and point buffers on the Direct3D 9 device. Each is one of
// the device's resources: a lost device drops the ones in default-pool
// memory, and their owners notice through is_operational and refill them.

#include <cstdint>
#include <memory>

#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/index_buffer.h"
#include "norv/lib3d/hard/point_buffer.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "platform/d3d9.h"

namespace norv::lib3d::hard::directx8 {

class Hardware;

class IndexBuffer : public hard::IndexBuffer, public DeviceResource {
public:
    IndexBuffer(Hardware& hardware, int max_vertex_index);
    ~IndexBuffer() override;

    bool is_operational() const override { return valid_; }
    // 16-bit indices while every index fits, 32-bit ones otherwise: an index
    // is never cut to its low bits. Negative indices are refused.
    bool update(const int* indices, int count) override;
    bool update(const int* indices, int count, platform::d3d9::Format format);
    bool draw(int start_index, int primitive_count, int lowest_vertex_index, int vertex_count) override;

    void lose() override {}
    void release() override;

private:
    Hardware& hardware_;
    std::shared_ptr<platform::d3d9::IndexBuffer> buffer_;
    int index_count_ = 0;
    platform::d3d9::Format format_ = platform::d3d9::format_index16;
    bool valid_ = false;
    int max_vertex_index_;
};

class VertexBuffer : public hard::VertexBuffer, public DeviceResource {
public:
    static constexpr std::uint32_t standing_fvf = 0x112;

    VertexBuffer(Hardware& hardware, bool dynamic);
    ~VertexBuffer() override;

    bool is_operational() const override { return valid_; }
    bool update(const Floats& positions, const Floats& texture_coordinates) override;
    bool update(const Floats& positions, const Floats& normals, const Floats& colours,
                const Floats& texture_coordinates) override;
    bool update(const Floats& positions, const Floats& normals, const Floats& u_tangents, const Floats& v_tangents,
                const Floats& uv0, const Floats& uv1, const Floats& weights0, const Floats& weights1,
                const Floats& weights2, const Ints& joints0, const Ints& joints1, const Ints& joints2,
                const Ints& joints3) override;

    bool draw_morph_indexed(hard::VertexBuffer& second, hard::IndexBuffer& index_buffer, int start_index,
                            int primitive_count, int lowest_vertex_index, int vertex_count) override;
    bool draw_morph(hard::VertexBuffer& second, int first_vertex, int triangle_count) override;
    bool draw(hard::IndexBuffer& index_buffer, int start_index, int primitive_count, int lowest_vertex_index,
              int vertex_count) override;
    bool draw_triangles(int first_vertex, int triangle_count) override;

    void lose() override;
    void release() override;

    int get_vertex_count() const { return vertex_count_; }
    std::uint32_t get_fvf() const { return fvf_; }
    int get_stride() const { return stride_; }

private:
    // Makes the buffer when it holds no data or fewer bytes than n vertices
    // need (exactly n vertices when resize_exactly), then locks it; null
    // with nothing to write.
    std::uint8_t* begin_update(int n, bool resize_exactly);
    void end_update();
    bool reports_overflow(int first_vertex, int triangle_count) const;
    bool reports_topology(const VertexBuffer& second) const;
    // Non-standing formats switch lighting off unless they have normals and
    // the context has lights; after is the way back.
    void switch_format(bool after);

    Hardware& hardware_;
    std::shared_ptr<platform::d3d9::VertexBuffer> buffer_;
    int vertex_count_ = 0;
    // The bytes the buffer was made with.
    std::uint32_t buffer_bytes_ = 0;
    bool valid_ = false;
    int stride_ = 32;
    bool dynamic_;
    std::uint32_t fvf_ = standing_fvf;
};

class PointBuffer : public hard::PointBuffer, public DeviceResource {
public:
    explicit PointBuffer(Hardware& hardware);
    ~PointBuffer() override;

    bool is_operational() const override { return valid_; }
    bool update(const Floats& positions, int float_count, const Floats& colours, const Floats& sizes) override;
    void draw(int first_point, int point_count) override;

    void lose() override;
    void release() override;

    int get_capacity() const { return capacity_; }

private:
    Hardware& hardware_;
    std::shared_ptr<platform::d3d9::VertexBuffer> buffer_;
    int point_count_ = 0;
    int capacity_ = 0;
    bool valid_ = false;
    int stride_ = 20;
};

} // namespace norv::lib3d::hard::directx8
