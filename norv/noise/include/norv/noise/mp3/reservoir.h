#pragma once
// The bit reservoir: main data of the frames read so far, of which a frame's
// main data may begin up to 511 bytes before the frame itself.

#include <cstdint>

namespace norv::noise::mp3 {

class Reservoir {
public:
    static constexpr int history = 4096;

    // Appends a frame's main data (at most 2048 bytes, more is dropped).
    void append(const std::uint8_t* bytes, int count);
    // Where the main data starting `back` bytes before the latest frame's
    // data lies, as an offset into data(); -1 when those bytes are not held
    // (as after a cut) or were already read for an earlier frame.
    int locate(int back, int latest_frame_size) const;
    // Marks the bytes up to offset end as read.
    void consume(int end) { consumed_ = end; }

    const std::uint8_t* data() const { return bytes_; }
    int size() const { return size_; }

private:
    static constexpr int capacity = history + 2048;
    std::uint8_t bytes_[capacity];
    int size_ = 0;
    int consumed_ = 0;
};

} // namespace norv::noise::mp3
