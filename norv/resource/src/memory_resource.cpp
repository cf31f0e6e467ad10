/*
 * Serves a resource from bytes in memory; reads, skips and seeks share the one cursor, position_.
 */
#include "norv/resource/memory_resource.h"

#include "stream_position.h"

namespace norv::resource {

int MemoryResource::read(char* buffer, int count)
{
    return read_bytes(bytes_.data(), get_size(), position_, buffer, count);
}

int MemoryResource::skip(int count)
{
    // From position 5 of 8, skip(-9) moves and answers -5.
    const int moved = clamped_move(position_, count, get_size());
    position_ += moved;
    return moved;
}

void MemoryResource::set_position(int position)
{
    position_ = clamp_position(position, get_size());
}

} // namespace norv::resource
