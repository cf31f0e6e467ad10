#pragma once
// Finds frame headers in an MP3 stream and reads each frame's bytes. The
// first header fixes the pattern (sync, version, sample rate, single channel
// or not) that every later header must repeat; anything else is skipped byte
// by byte.

#include <cstdint>
#include <memory>

#include "norv/noise/mp3/frame_header.h"
#include "norv/resource/resource.h"

namespace norv::noise::mp3 {

class FrameReader {
public:
    // The largest frame after its header: MPEG-1 at 320 kbit/s and 32 kHz.
    static constexpr int buffer_size = 1732;

    explicit FrameReader(std::unique_ptr<norv::resource::Resource> stream);

    // Searches the next header from the stream's position and reads its
    // frame; false at the end of the stream or when the frame is cut short.
    bool read_header(FrameHeader& header);
    // Back to the first byte; the pattern of the first header stays.
    void rewind();

    const std::uint8_t* frame_data() const { return buffer_; }
    int frame_size() const { return frame_size_; }
    int frame_count() const { return frame_count_; }
    int stream_size() const { return stream_size_; }

private:
    bool matches(std::uint32_t word) const;
    // A leading ID3v2 tag is passed over by its size: its picture data may
    // hold bytes that look like frame headers.
    void skip_id3v2_tag();

    std::unique_ptr<norv::resource::Resource> stream_;
    int stream_size_;
    std::uint8_t buffer_[buffer_size];
    int frame_size_ = 0;
    std::uint32_t pattern_ = 0;
    bool single_channel_ = false;
    int frame_count_ = -1;
};

} // namespace norv::noise::mp3
