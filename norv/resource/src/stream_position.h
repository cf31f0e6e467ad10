#pragma once
// Position arithmetic shared by the streams: a position always stays within
// [0, size], so no read goes outside the bytes a stream holds.

#include <algorithm>
#include <cstring>

namespace norv::resource {

inline int clamp_position(long long position, int size)
{
    return static_cast<int>(std::clamp<long long>(position, 0, size));
}

// The distance a move by count from position goes; negative moves back.
inline int clamped_move(int position, int count, int size)
{
    return clamp_position(static_cast<long long>(position) + count, size) - position;
}

// Copies up to count bytes at position from bytes of the given size and
// advances position by the number copied.
inline int read_bytes(const char* bytes, int size, int& position, char* buffer, int count)
{
    if (count <= 0)
        return 0;
    const int copied = std::min(count, size - position);
    if (copied > 0)
        std::memcpy(buffer, bytes + position, static_cast<std::size_t>(copied));
    position += copied;
    return copied;
}

} // namespace norv::resource
