/*
 * Keeps vertex, index and point data in Direct3D buffers and draws triangles and points from them.
 * An update checks the array lengths, makes a new buffer or reuses the old one, locks it, writes
 * the data and unlocks it; a draw then binds that buffer and issues the primitives. Indexed vertex
 * draws bind the vertex streams here and hand the rest to the index buffer. Draws that choose
 * their own vertex format set standing_fvf again afterwards, so the device is left in that format.
 * While the hardware is not operational, updates and draws do nothing. Releasing clears valid_,
 * which makes the next update start over.
 */
#include "norv/lib3d/hard/directx8/buffers.h"

#include <algorithm>
#include <cstring>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard::directx8 {
namespace {

// Goes with a stride of 24 bytes: 12 of position, 4 of colour and 8 of texture coordinates. The
// value must stay in step with the order in which update writes them.
constexpr std::uint32_t fvf_two_arrays = 0x142;
// Goes with a stride of 36 bytes: the layout above with a 12-byte normal between position and
// colour.
constexpr std::uint32_t fvf_with_normals = 0x152;
constexpr std::uint32_t point_fvf = d3d::fvf_xyz | d3d::fvf_psize | d3d::fvf_diffuse;

// Copies the values and returns the position just after them, so calls can be chained through a
// vertex. The fields are written back to back, so their order in the caller is the memory layout.
std::uint8_t* put_floats(std::uint8_t* out, const float* values, int count)
{
    std::memcpy(out, values, static_cast<std::size_t>(count) * sizeof(float));
    return out + count * sizeof(float);
}

// Maps 0 to 1 onto 0 to 255, dropping the fraction: 0.5 gives 127.5 and is stored as 127. Clamping
// comes before the cast because converting an out-of-range float to an integer type is undefined.
std::uint8_t colour_byte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

// D3DCOLOR bytes: blue, green, red, alpha.
std::uint8_t* put_colour(std::uint8_t* out, const float* rgba)
{
    out[0] = colour_byte(rgba[2]);
    out[1] = colour_byte(rgba[1]);
    out[2] = colour_byte(rgba[0]);
    out[3] = colour_byte(rgba[3]);
    return out + 4;
}

// All four bytes are the same, so the channel order does not matter: the result is opaque white.
std::uint8_t* put_white(std::uint8_t* out)
{
    std::memset(out, 0xff, 4);
    return out + 4;
}

// The length must match exactly, so a longer array fails as well as a shorter one. For n = 0 an
// empty array passes.
bool holds(const SimpleArray<float>& array, int per_vertex, int n)
{
    return array.count() == static_cast<std::size_t>(per_vertex) * static_cast<std::size_t>(n);
}

const char* const vertex_where = "norv::lib3d::hard::directx8::VertexBuffer::update";

} // namespace

// Vertex buffers

VertexBuffer::VertexBuffer(Hardware& hardware, bool dynamic)
    : DeviceResource(hardware.get_resources()), hardware_(hardware), dynamic_(dynamic)
{
}

VertexBuffer::~VertexBuffer()
{
    valid_ = false;
}

// Returns the locked memory for n vertices, or null when there is nothing to write. The caller
// must set fvf_ and stride_ first, because the size and format of the buffer come from them, and
// must call end_update after writing through a non-null result. With resize_exactly a changed
// vertex count also forces a new buffer, even a smaller one.
std::uint8_t* VertexBuffer::begin_update(int n, bool resize_exactly)
{
    // For example, 100 vertices at stride 24 take 2400 bytes; the same 100 at stride 32 take 3200
    // and no longer fit.
    const std::uint32_t bytes = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(stride_);
    // Reuse is decided by bytes: the same vertices at a larger stride need
    // a larger buffer, whichever form made it.
    const bool remake = !valid_ || bytes > buffer_bytes_ || (resize_exactly && n != vertex_count_);
    if (remake) {
        // The old buffer and its size are cleared before creation. If creation throws, the zero
        // size makes the next update with vertices try again, and draws stop at the null buffer.
        buffer_.reset();
        buffer_bytes_ = 0;
        vertex_count_ = n;
        if (n > 0) {
            // The default pool is used for dynamic buffers, which lose() must therefore drop
            // before a device reset; Direct3D itself restores managed ones.
            buffer_ = hardware_.get_device()->create_vertex_buffer(bytes, d3d::usage_write_only, fvf_,
                                                                   dynamic_ ? d3d::pool_default : d3d::pool_managed);
            if (buffer_ == nullptr)
                throw Gluck(vertex_where, "create_internal_vertex_buffer() failed");
            buffer_bytes_ = bytes;
        }
    }
    // Null tells the caller to skip both the writing and end_update.
    if (n <= 0)
        return nullptr;
    vertex_count_ = n;
    void* data = nullptr;
    // An offset and size of zero lock the whole buffer.
    if (buffer_->lock(0, 0, data, 0) != d3d::ok)
        throw Gluck(vertex_where, "vertex_buffer->Lock() failed");
    return static_cast<std::uint8_t*>(data);
}

// Call this only after begin_update has returned memory, since buffer_ is used without a test.
void VertexBuffer::end_update()
{
    buffer_->unlock();
}

// The strict form: positions must come in threes and there must be exactly one coordinate pair per
// vertex, so 9 position floats need 6 coordinate floats. A mismatch returns false before any
// member changes, which leaves the earlier contents drawable. Colours are filled with white.
bool VertexBuffer::update(const Floats& positions, const Floats& texture_coordinates)
{
    if (!hardware_.is_operational())
        return true;
    const int n = static_cast<int>(positions.count() / 3);
    if (positions.count() % 3 != 0 || !holds(texture_coordinates, 2, n))
        return false;
    // Format and stride are set before begin_update, which reads both.
    fvf_ = fvf_two_arrays;
    stride_ = 24;
    if (std::uint8_t* out = begin_update(n, false)) {
        for (int i = 0; i < n; ++i) {
            out = put_floats(out, &positions[static_cast<std::size_t>(i) * 3], 3);
            out = put_white(out);
            out = put_floats(out, &texture_coordinates[static_cast<std::size_t>(i) * 2], 2);
        }
        end_update();
    }
    valid_ = true;
    return true;
}

// The lenient form: only the positions can make it fail. Colours of the wrong length become white
// and texture coordinates of the wrong length become zero. An empty normal array selects the
// layout without normals.
bool VertexBuffer::update(const Floats& positions, const Floats& normals, const Floats& colours,
                          const Floats& texture_coordinates)
{
    if (!hardware_.is_operational())
        return true;
    const int n = static_cast<int>(positions.count() / 3);
    if (positions.count() % 3 != 0)
        return false;
    const bool with_normals = normals.count() != 0;
    // The presence of normals, not their length, picks the layout, so format, stride and the write
    // loop below must all follow with_normals.
    fvf_ = with_normals ? fvf_with_normals : fvf_two_arrays;
    stride_ = with_normals ? 36 : 24;
    const bool has_normals = holds(normals, 3, n);
    const bool has_colours = holds(colours, 4, n);
    const bool has_coordinates = holds(texture_coordinates, 2, n);
    static const float facing[3] = {0, 0, 1};
    static const float origin[2] = {0, 0};
    if (std::uint8_t* out = begin_update(n, false)) {
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::size_t>(i);
            out = put_floats(out, &positions[v * 3], 3);
            // A normal array of another length gets a normal facing the viewer.
            if (with_normals)
                out = put_floats(out, has_normals ? &normals[v * 3] : facing, 3);
            out = has_colours ? put_colour(out, &colours[v * 4]) : put_white(out);
            out = put_floats(out, has_coordinates ? &texture_coordinates[v * 2] : origin, 2);
        }
        end_update();
    }
    valid_ = true;
    return true;
}

// Writes the standing format: position, normal and the uv0 pair, 12 + 12 + 8 = 32 bytes per
// vertex. The unnamed arrays are not read. Normals or coordinates of the wrong length are replaced
// by a fixed normal and by zero coordinates.
bool VertexBuffer::update(const Floats& positions, const Floats& normals, const Floats&, const Floats&,
                          const Floats& uv0, const Floats&, const Floats& weights0, const Floats& weights1,
                          const Floats& weights2, const Ints& joints0, const Ints& joints1, const Ints& joints2,
                          const Ints& joints3)
{
    if (!hardware_.is_operational())
        return true;
    fvf_ = standing_fvf;
    stride_ = 32;
    const int n = static_cast<int>(positions.count() / 3);
    if (positions.count() % 3 != 0)
        return false;
    const auto count = static_cast<std::size_t>(n);
    const bool skinned = n > 0 && weights0.count() == count && weights1.count() == count &&
                         weights2.count() == count && joints0.count() == count && joints1.count() == count &&
                         joints2.count() == count && joints3.count() == count;
    if (skinned) {
        stride_ = 60;
        return false;
    }
    const bool has_normals = holds(normals, 3, n);
    const bool has_coordinates = holds(uv0, 2, n);
    static const float facing[3] = {0, 0, 1};
    static const float origin[2] = {0, 0};
    // This form asks for an exact size: going from 12 vertices to 10 makes a new 320-byte buffer
    // instead of reusing the 384-byte one.
    if (std::uint8_t* out = begin_update(n, true)) {
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::size_t>(i);
            out = put_floats(out, &positions[v * 3], 3);
            out = put_floats(out, has_normals ? &normals[v * 3] : facing, 3);
            out = put_floats(out, has_coordinates ? &uv0[v * 2] : origin, 2);
        }
        end_update();
    }
    valid_ = true;
    return true;
}

// Returns true when the range is bad, after logging it. The range may end exactly at the last
// vertex: with 36 vertices, 2 triangles from vertex 30 fit (30 + 6 = 36), but 3 do not. The sum is
// made in 64 bits so that a huge triangle count cannot wrap round and pass.
bool VertexBuffer::reports_overflow(int first_vertex, int triangle_count) const
{
    if (static_cast<long long>(first_vertex) + 3LL * triangle_count <= vertex_count_ && first_vertex >= 0 &&
        triangle_count >= 0)
        return false;
    logs::log() << logs::error << "Vertex buffer overflow - " << triangle_count << " primitives at position "
                << first_vertex << " while the total number of vertices is " << vertex_count_ << "\n";
    return true;
}

// Returns true when the two buffers cannot be morphed together. Only the vertex counts are
// compared, because the streams are read in parallel, vertex by vertex.
bool VertexBuffer::reports_topology(const VertexBuffer& second) const
{
    if (second.vertex_count_ == vertex_count_)
        return false;
    logs::log() << logs::error << "Topology of the morph buffers differ:  " << vertex_count_ << " : "
                << second.vertex_count_ << " vertices\n";
    return true;
}

// Called with false before a draw and with true after it; the two calls must stay paired. Buffers
// in the standing format need no switch.
void VertexBuffer::switch_format(bool after)
{
    if (fvf_ == standing_fvf)
        return;
    d3d::Device& device = *hardware_.get_device();
    device.set_fvf(after ? standing_fvf : fvf_);
    const RenderContext* context = hardware_.get_current_context();
    // Lighting stays as it is only when the vertices have normals and the current context has
    // lights. Otherwise it is turned off for the draw and on again after it. The test runs in both
    // calls, so the context and its lights must not change in between.
    const bool lit = (fvf_ & d3d::fvf_normal) != 0 && context != nullptr && !context->get_lights().empty();
    if (!lit)
        device.set_render_state(d3d::rs_lighting, after ? 1 : 0);
}

// Binds the vertices and leaves the index binding and the draw call to the index buffer. Only the
// vertex format is switched here, not the lighting state. An empty or released buffer counts as
// success.
bool VertexBuffer::draw(hard::IndexBuffer& index_buffer, int start_index, int primitive_count,
                        int lowest_vertex_index, int vertex_count)
{
    if (!hardware_.is_operational() || vertex_count_ == 0 || buffer_ == nullptr)
        return true;
    d3d::Device& device = *hardware_.get_device();
    if (fvf_ != standing_fvf)
        device.set_fvf(fvf_);
    device.set_stream_source(0, buffer_, 0, static_cast<std::uint32_t>(stride_));
    // The result is held so that the standing format is put back whether or not the draw
    // succeeded.
    const bool result = index_buffer.draw(start_index, primitive_count, lowest_vertex_index, vertex_count);
    if (fvf_ != standing_fvf)
        device.set_fvf(standing_fvf);
    return result;
}

// Draws unindexed triangles, three consecutive vertices each. Having nothing to draw is a success;
// a range outside the buffer is logged and returns false before the device state is touched.
bool VertexBuffer::draw_triangles(int first_vertex, int triangle_count)
{
    if (!hardware_.is_operational() || vertex_count_ == 0 || buffer_ == nullptr)
        return true;
    if (reports_overflow(first_vertex, triangle_count))
        return false;
    switch_format(false);
    d3d::Device& device = *hardware_.get_device();
    device.set_stream_source(0, buffer_, 0, static_cast<std::uint32_t>(stride_));
    device.draw_primitive(d3d::primitive_triangle_list, static_cast<std::uint32_t>(first_vertex),
                          static_cast<std::uint32_t>(triangle_count));
    switch_format(true);
    return true;
}

// Draws with this buffer on stream 0 and the second on stream 1. No vertex format is set, so the
// caller must already have set up a layout that reads both streams. Stream 1 stays bound
// afterwards.
bool VertexBuffer::draw_morph(hard::VertexBuffer& second, int first_vertex, int triangle_count)
{
    if (!hardware_.is_operational() || vertex_count_ == 0 || buffer_ == nullptr)
        return true;
    // The cast is unchecked: the second buffer must come from this same backend.
    auto& other = static_cast<VertexBuffer&>(second);
    if (reports_topology(other) || reports_overflow(first_vertex, triangle_count))
        return false;
    d3d::Device& device = *hardware_.get_device();
    device.set_stream_source(0, buffer_, 0, static_cast<std::uint32_t>(stride_));
    device.set_stream_source(1, other.buffer_, 0, static_cast<std::uint32_t>(other.stride_));
    device.draw_primitive(d3d::primitive_triangle_list, static_cast<std::uint32_t>(first_vertex),
                          static_cast<std::uint32_t>(triangle_count));
    return true;
}

// The indexed counterpart of draw_morph. Here the vertex counts are compared before the test for
// an empty buffer, so a mismatch is reported even when this buffer has no vertices.
bool VertexBuffer::draw_morph_indexed(hard::VertexBuffer& second, hard::IndexBuffer& index_buffer,
                                      int start_index, int primitive_count, int lowest_vertex_index,
                                      int vertex_count)
{
    if (!hardware_.is_operational())
        return true;
    auto& other = static_cast<VertexBuffer&>(second);
    if (reports_topology(other))
        return false;
    if (vertex_count_ == 0 || buffer_ == nullptr)
        return true;
    d3d::Device& device = *hardware_.get_device();
    device.set_stream_source(0, buffer_, 0, static_cast<std::uint32_t>(stride_));
    device.set_stream_source(1, other.buffer_, 0, static_cast<std::uint32_t>(other.stride_));
    return index_buffer.draw(start_index, primitive_count, lowest_vertex_index, vertex_count);
}

// Direct3D cannot reset a device while default-pool resources exist, so dynamic buffers are given
// up here. Managed ones stay and need no refill.
void VertexBuffer::lose()
{
    if (dynamic_)
        release();
}

// vertex_count_ keeps its value, so draws must test buffer_ as well as the count. The cleared
// valid_ makes the next update build a new buffer.
void VertexBuffer::release()
{
    valid_ = false;
    buffer_.reset();
    buffer_bytes_ = 0;
}

// Index buffers

IndexBuffer::IndexBuffer(Hardware& hardware, int max_vertex_index)
    : DeviceResource(hardware.get_resources()), hardware_(hardware), max_vertex_index_(max_vertex_index)
{
}

IndexBuffer::~IndexBuffer()
{
    valid_ = false;
}

// Picks the narrowest format that holds the indices: a largest index of 65535 still fits 16 bits,
// while 65536 needs 32. Null is accepted with a count of zero. Negative indices do not affect the
// choice; the other overload refuses them.
bool IndexBuffer::update(const int* indices, int count)
{
    if (count < 0 || (count > 0 && indices == nullptr))
        return false;
    const bool wide = std::any_of(indices, indices + count, [](int index) { return index > 0xffff; });
    return update(indices, count, wide ? d3d::format_index32 : d3d::format_index16);
}

// Takes the format from the caller. For a positive count, indices must point to that many values,
// as null is not tested here.
bool IndexBuffer::update(const int* indices, int count, d3d::Format format)
{
    constexpr const char* where = "norv::lib3d::hard::directx8::IndexBuffer::update";
    if (!hardware_.is_operational())
        return true;
    if (count < 0 || std::any_of(indices, indices + count, [](int index) { return index < 0; }))
        return false;
    // Without this check a large index would be cut to its low 16 bits, so 65536 would silently
    // refer to vertex 0.
    if (format == d3d::format_index16 && std::any_of(indices, indices + count, [](int i) { return i > 0xffff; }))
        return false;
    const std::uint32_t size = format == d3d::format_index32 ? 4 : 2;
    // The buffer is reused only when both the count and the format are unchanged; a shorter list
    // gets a new buffer too.
    if (!valid_ || count != index_count_ || format != format_) {
        buffer_.reset();
        index_count_ = count;
        format_ = format;
        if (count > 0) {
            buffer_ = hardware_.get_device()->create_index_buffer(static_cast<std::uint32_t>(count) * size,
                                                                  d3d::usage_write_only, format, d3d::pool_managed);
            if (buffer_ == nullptr)
                throw Gluck(where, "hardware->get_device()->CreateIndexBuffer() failed");
        }
    }
    // An empty list leaves no buffer to lock but still counts as a valid update.
    if (count > 0) {
        void* data = nullptr;
        if (buffer_->lock(0, 0, data, 0) != d3d::ok)
            throw Gluck(where, "index_buffer->Lock() failed");
        auto* out = static_cast<std::uint8_t*>(data);
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<std::uint32_t>(indices[i]);
            if (size == 4) {
                std::memcpy(out + i * 4, &index, 4);
            } else {
                const auto narrow = static_cast<std::uint16_t>(index);
                std::memcpy(out + i * 2, &narrow, 2);
            }
        }
        buffer_->unlock();
    }
    valid_ = true;
    return true;
}

// Indices are used as stored, with a base vertex of 0. start_index counts indices, not triangles:
// start 6 with 2 triangles reads indices 6 to 11. lowest_vertex_index and vertex_count describe
// the vertices those indices may touch. The caller must bind the vertex stream first and keep the
// ranges right, as nothing is checked here.
bool IndexBuffer::draw(int start_index, int primitive_count, int lowest_vertex_index, int vertex_count)
{
    if (!hardware_.is_operational())
        return true;
    d3d::Device& device = *hardware_.get_device();
    device.set_indices(buffer_);
    device.draw_indexed_primitive(d3d::primitive_triangle_list, 0, static_cast<std::uint32_t>(lowest_vertex_index),
                                  static_cast<std::uint32_t>(vertex_count), static_cast<std::uint32_t>(start_index),
                                  static_cast<std::uint32_t>(primitive_count));
    return true;
}

void IndexBuffer::release()
{
    valid_ = false;
    buffer_.reset();
}

// Point buffers

PointBuffer::PointBuffer(Hardware& hardware) : DeviceResource(hardware.get_resources()), hardware_(hardware) {}

PointBuffer::~PointBuffer()
{
    valid_ = false;
}

// float_count is the number of position floats in use, and any remainder is dropped, so 7 floats
// make 2 points. Unlike the vertex updates, the arrays may be longer than needed; being too short
// returns false. Each point needs four colour floats and one size.
bool PointBuffer::update(const Floats& positions, int float_count, const Floats& colours, const Floats& sizes)
{
    constexpr const char* where = "norv::lib3d::hard::directx8::PointBuffer::update";
    if (!hardware_.is_operational())
        return true;
    // Position takes 12 bytes, size 4 and colour 4, in the order point_fvf describes.
    stride_ = 20;
    const int n = float_count / 3;
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    if (n < 0 || positions.count() < count * 3 || colours.count() < count * 4 || sizes.count() < count)
        return false;
    // A released buffer is made again, whatever room it had.
    if (!valid_ || capacity_ < n || buffer_ == nullptr) {
        buffer_.reset();
        point_count_ = n;
        // With no points no buffer is made. The null test above makes a later update with points
        // create one.
        if (n == 0) {
            valid_ = true;
            return true;
        }
        // Room for 100 more points avoids a new buffer on small growth: 50 points make room for
        // 150, or 3000 bytes.
        capacity_ = n + 100;
        const std::uint32_t usage = d3d::usage_points | d3d::usage_write_only |
                                    (hardware_.has_hardware_vertex_shader() ? 0u : std::uint32_t{d3d::usage_do_not_clip});
        buffer_ = hardware_.get_device()->create_vertex_buffer(static_cast<std::uint32_t>(capacity_ * stride_), usage,
                                                               0, d3d::pool_default);
        if (buffer_ == nullptr)
            throw Gluck(where, "create_internal_vertex_buffer() failed");
    }
    // Set again for the case where the buffer was reused. Draws use this count, not the capacity,
    // to tell whether there is anything to draw.
    point_count_ = n;
    if (n > 0) {
        void* data = nullptr;
        if (buffer_->lock(0, 0, data, 0) != d3d::ok)
            throw Gluck(where, "vertex_buffer->Lock() failed");
        auto* out = static_cast<std::uint8_t*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            out = put_floats(out, &positions[i * 3], 3);
            out = put_floats(out, &sizes[i], 1);
            const float* rgba = &colours[i * 4];
            out[0] = colour_byte(rgba[2]);
            out[1] = colour_byte(rgba[1]);
            out[2] = colour_byte(rgba[0]);
            out[3] = rgba[3] < 0 ? 0 : colour_byte(rgba[3]);
            out += 4;
        }
        buffer_->unlock();
    }
    valid_ = true;
    return true;
}

// The caller must keep the range within the points last written, as it is not checked here.
void PointBuffer::draw(int first_point, int point_count)
{
    if (!hardware_.is_operational() || point_count_ == 0 || buffer_ == nullptr)
        return;
    d3d::Device& device = *hardware_.get_device();
    // The point layout: position, size, colour.
    device.set_fvf(point_fvf);
    device.set_stream_source(0, buffer_, 0, static_cast<std::uint32_t>(stride_));
    device.draw_primitive(d3d::primitive_point_list, static_cast<std::uint32_t>(first_point),
                          static_cast<std::uint32_t>(point_count));
    device.set_fvf(VertexBuffer::standing_fvf);
}

// Point buffers live in the default pool, so they must go before a device reset and be filled
// again by a later update.
void PointBuffer::lose()
{
    valid_ = false;
    buffer_.reset();
    capacity_ = 0;
}

void PointBuffer::release()
{
    valid_ = false;
    buffer_.reset();
}

} // namespace norv::lib3d::hard::directx8
