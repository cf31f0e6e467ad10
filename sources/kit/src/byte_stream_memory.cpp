/*
 * A byte stream kept in memory: writes append at the end, while reads move a separate position
 * forward and leave the bytes stored.
 */
#include "quobble/kit/byte_stream_memory.h"

#include <algorithm>
#include <climits>
#include <cstring>

void ByteStreamMemory::Write(const char* bytes, int count)
{
    if (count > 0)
        bytes_.insert(bytes_.end(), bytes, bytes + count);
}

int ByteStreamMemory::Read(char* bytes, int count)
{
    const int taken = Skip(count);
    // Skip has already moved the position, so the copy starts taken bytes back. With 10 bytes,
    // position 7 and count 5, it takes 3 and copies from 7.
    if (taken > 0)
        std::memcpy(bytes, bytes_.data() + position_ - static_cast<std::size_t>(taken), static_cast<std::size_t>(taken));
    return taken;
}

int ByteStreamMemory::Skip(int count)
{
    const int taken = std::clamp(count, 0, GetRemaining());
    position_ += static_cast<std::size_t>(taken);
    return taken;
}

int ByteStreamMemory::GetRemaining()
{
    const std::size_t left = bytes_.size() - position_;
    return left > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}
