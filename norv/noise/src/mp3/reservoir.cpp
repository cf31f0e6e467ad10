/*
 * Keeps recent frame bytes in one flat buffer, so that a frame's data can start in earlier frames.
 */
#include "norv/noise/mp3/reservoir.h"

#include <algorithm>
#include <cstring>

namespace norv::noise::mp3 {

// Clamping count guarantees that the last history bytes and the new ones fit together after the
// move.
void Reservoir::append(const std::uint8_t* bytes, int count) {
    count = std::clamp(count, 0, capacity - history);
    if (size_ + count > capacity) {
        const int drop = size_ - history;
        std::memmove(bytes_, bytes_ + drop, history);
        size_ = history;
        consumed_ = std::max(consumed_ - drop, 0);
    }
    std::memcpy(bytes_ + size_, bytes, count);
    size_ += count;
}

int Reservoir::locate(int back, int latest_frame_size) const {
    const int start = size_ - latest_frame_size - back;
    return start < consumed_ ? -1 : start;
}

} // namespace norv::noise::mp3
