/*
 * Finds frames by sliding through the stream a byte at a time until a header matches, then reads
 * the frame's body into buffer_. The first accepted header fixes the pattern and channel kind that
 * later ones must share, and rewind() keeps both.
 */
#include "norv/noise/mp3/frame_reader.h"

#include <utility>

namespace norv::noise::mp3 {
namespace {

// Sync, version and sample-rate bits.
constexpr std::uint32_t pattern_mask = 0xFFF80C00u;

std::uint32_t big_endian(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

} // namespace

FrameReader::FrameReader(std::unique_ptr<norv::resource::Resource> stream)
    : stream_(std::move(stream)), stream_size_(stream_->get_size()) {}

void FrameReader::rewind() { stream_->set_position(0); }

bool FrameReader::matches(std::uint32_t word) const {
    if (!FrameHeader::is_usable(word)) return false;
    if (frame_count_ < 0) return true;
    const bool single_channel = ((word >> 6) & 3) == FrameHeader::single_channel;
    return (word & pattern_mask) == pattern_ && single_channel == single_channel_;
}

void FrameReader::skip_id3v2_tag() {
    std::uint8_t tag[10];
    // Size bytes carry 7 bits each, so a set top bit means this is no valid tag and reading
    // restarts at 0.
    if (stream_->read(reinterpret_cast<char*>(tag), 10) != 10 || tag[0] != 'I' || tag[1] != 'D' ||
        tag[2] != '3' || (tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) {
        stream_->set_position(0);
        return;
    }
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257.
    const int size = tag[6] << 21 | tag[7] << 14 | tag[8] << 7 | tag[9];
    const int footer = (tag[5] & 0x10) ? 10 : 0;
    stream_->skip(size + footer);
}

bool FrameReader::read_header(FrameHeader& header) {
    if (stream_->get_position() == 0) skip_id3v2_tag();
    std::uint8_t bytes[4];
    for (;;) {
        if (stream_->read(reinterpret_cast<char*>(bytes), 4) != 4) return false;
        if (matches(big_endian(bytes))) break;
        // Four bytes were read, so going back three starts the next try one byte further on.
        if (stream_->skip(-3) != -3) return false;
    }
    const std::uint32_t word = big_endian(bytes);
    ++frame_count_;
    header.decode(word);
    if (frame_count_ == 0) {
        pattern_ = word & pattern_mask;
        single_channel_ = header.mode == FrameHeader::single_channel;
    }
    // The header's 4 bytes are already consumed: a 417-byte frame has 413 left. A truncated body
    // returns false with header already overwritten.
    frame_size_ = header.frame_length - 4;
    if (stream_->read(reinterpret_cast<char*>(buffer_), frame_size_) != frame_size_) return false;
    if (!header.protection_bit) header.crc = std::uint16_t(buffer_[0] << 8 | buffer_[1]);
    return true;
}

} // namespace norv::noise::mp3
