/*
 * Keeps triangle indices in memory and only checks draw ranges against them.
 */
#include "norv/lib3d/hard/recording/index_buffer.h"

namespace norv::lib3d::hard::recording {

bool IndexBuffer::update(const int* indices, int count)
{
    // Null with count 0 passes and leaves an empty but valid buffer.
    if (count < 0 || (count > 0 && indices == nullptr))
        return false;
    indices_.assign(indices, indices + count);
    valid_ = true;
    return true;
}

bool IndexBuffer::draw(int start_index, int primitive_count, int lowest_vertex_index, int vertex_count)
{
    if (start_index < 0 || primitive_count < 0 || lowest_vertex_index < 0 || vertex_count < 0)
        return false;
    // Summed in 64 bits to avoid overflow. With 12 indices, start 6 allows 2 triangles, not 3.
    return static_cast<long long>(start_index) + 3LL * primitive_count <= static_cast<long long>(indices_.size());
}

void IndexBuffer::release()
{
    indices_.clear();
    valid_ = false;
}

} // namespace norv::lib3d::hard::recording
