/*
 * Holds vertex streams in memory and answers draw calls by checking them against the stored vertex
 * count. The three update forms check their input and pass it to store, which copies the streams
 * and sets that count. The draw methods test the requested range, and the indexed ones then hand
 * over to the index buffer. Losing the device empties only a dynamic buffer, while a direct
 * release empties either kind.
 */
#include "norv/lib3d/hard/recording/vertex_buffer.h"

#include <cstddef>

namespace norv::lib3d::hard::recording {
namespace {

// Stores the stream when it holds size values, else size copies of the
// fallback, kept when already in place. Storage is reused: a buffer is
// updated every frame.
void assign_or(std::vector<float>& stored, bool& fallen_back, const SimpleArray<float>& values, std::size_t size,
               float fallback)
{
    if (values.count() == size) {
        stored.assign(values.data(), values.data() + size);
        fallen_back = false;
    } else if (!fallen_back || stored.size() != size) {
        // After release() the stream is empty while the flag may still be set, so the size is
        // compared too and the fallback is written again.
        stored.assign(size, fallback);
        fallen_back = true;
    }
}

template <class Array>
bool one_per_vertex(const Array& values, std::size_t count)
{
    return values.count() == count;
}

} // namespace

bool VertexBuffer::update(const Floats& positions, const Floats& texture_coordinates)
{
    // Three floats per position and two per coordinate pair: 9 position floats make 3 vertices and
    // need exactly 6 coordinate floats.
    if (positions.count() % 3 != 0 || texture_coordinates.count() != positions.count() / 3 * 2)
        return false;
    store(positions, Floats(), Floats(), texture_coordinates);
    return true;
}

bool VertexBuffer::update(const Floats& positions, const Floats& normals, const Floats& colours,
                          const Floats& texture_coordinates)
{
    // Only the positions can cause a refusal here. In store, normals of the wrong length are
    // dropped, and colours or coordinates are replaced by their fallback.
    if (positions.count() % 3 != 0)
        return false;
    store(positions, normals, colours, texture_coordinates);
    return true;
}

bool VertexBuffer::update(const Floats& positions, const Floats& normals, const Floats&, const Floats&,
                          const Floats& uv0, const Floats&, const Floats& weights0, const Floats& weights1,
                          const Floats& weights2, const Ints& joints0, const Ints& joints1, const Ints& joints2,
                          const Ints& joints3)
{
    if (positions.count() % 3 != 0)
        return false;
    // Skinning is done on the CPU; a device never gets skinned streams.
    const std::size_t count = positions.count() / 3;
    // Refused only when all seven skinning streams match. If one does not, the mesh is stored
    // unskinned with uv0 and white colours. Without count > 0 an empty mesh would match as well,
    // since 0 equals 0.
    if (count > 0 && one_per_vertex(weights0, count) && one_per_vertex(weights1, count) &&
        one_per_vertex(weights2, count) && one_per_vertex(joints0, count) && one_per_vertex(joints1, count) &&
        one_per_vertex(joints2, count) && one_per_vertex(joints3, count))
        return false;
    store(positions, normals, Floats(), uv0);
    return true;
}

// The position count must already be a multiple of 3; each update form checks that first.
void VertexBuffer::store(const Floats& positions, const Floats& normals, const Floats& colours,
                         const Floats& texture_coordinates)
{
    const std::size_t count = positions.count() / 3;
    vertex_count_ = static_cast<int>(count);
    positions_.assign(positions.data(), positions.data() + positions.count());
    if (normals.count() == 3 * count)
        normals_.assign(normals.data(), normals.data() + normals.count());
    else
        normals_.clear();
    assign_or(colours_, white_, colours, 4 * count, 1);
    assign_or(texture_coordinates_, no_texture_coordinates_, texture_coordinates, 2 * count, 0);
    valid_ = true;
}

// The sum is made in long long, so two large ints cannot overflow it. With 6 vertices, first 3 and
// count 3 fit (6 <= 6), but first 4 and count 3 do not.
bool VertexBuffer::covers(long long first_vertex, long long count) const
{
    return first_vertex >= 0 && count >= 0 && first_vertex + count <= vertex_count_;
}

bool VertexBuffer::morphs_with(const hard::VertexBuffer& second) const
{
    // The cast gives null for a vertex buffer of another implementation, which is then refused.
    const auto* other = dynamic_cast<const VertexBuffer*>(&second);
    return other != nullptr && other->vertex_count_ == vertex_count_;
}

bool VertexBuffer::draw_morph_indexed(hard::VertexBuffer& second, hard::IndexBuffer& index_buffer, int start_index,
                                      int primitive_count, int lowest_vertex_index, int vertex_count)
{
    return morphs_with(second) &&
           draw(index_buffer, start_index, primitive_count, lowest_vertex_index, vertex_count);
}

bool VertexBuffer::draw_morph(hard::VertexBuffer& second, int first_vertex, int triangle_count)
{
    return morphs_with(second) && draw_triangles(first_vertex, triangle_count);
}

bool VertexBuffer::draw(hard::IndexBuffer& index_buffer, int start_index, int primitive_count,
                        int lowest_vertex_index, int vertex_count)
{
    return covers(lowest_vertex_index, vertex_count) &&
           index_buffer.draw(start_index, primitive_count, lowest_vertex_index, vertex_count);
}

bool VertexBuffer::draw_triangles(int first_vertex, int triangle_count)
{
    // 3LL widens the product, so a large triangle count cannot overflow an int.
    return covers(first_vertex, 3LL * triangle_count);
}

void VertexBuffer::lose()
{
    if (dynamic_)
        release();
}

void VertexBuffer::release()
{
    valid_ = false;
    vertex_count_ = 0;
    positions_.clear();
    normals_.clear();
    colours_.clear();
    texture_coordinates_.clear();
}

} // namespace norv::lib3d::hard::recording
