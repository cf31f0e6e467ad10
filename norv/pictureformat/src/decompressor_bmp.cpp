/*
 * Indexes 24-bit and 32-bit BMP pictures lying end to end in one buffer, then serves the rows of a
 * chosen one. The constructor walks the headers and keeps a pointer into the caller's bytes for
 * each picture it accepts, so the buffer must outlive the object. reset picks format and frame and
 * rewinds; unpack_scanline then converts one row per call in stored order, which is bottom row
 * first.
 */
#include "norv/pictureformat/decompressor_bmp.h"

#include <algorithm>

#include "norv/core/gluck.h"
#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"
#include "little_endian.h"

namespace norv::pictureformat {
namespace {

// File header (14 bytes) and the classic information header (40 bytes).
constexpr std::size_t bmp_header_size = 54;

} // namespace

DecompressorBmp::DecompressorBmp(const std::uint8_t* data, std::size_t size)
{
    std::size_t left = size;
    while (left >= bmp_header_size && data[0] == 'B' && data[1] == 'M' && !frames_.is_full()) {
        const int bit_count = data[28] | data[29] << 8;
        if (frames_.count() == 0) {
            if (bit_count != 24 && bit_count != 32)
                break;
            // The first picture fixes the depth for all: unpack_scanline picks its converter from
            // this one value, so a picture of another depth ends the walk.
            bytes_per_pixel_ = bit_count / 8;
        }
        if (bit_count != bytes_per_pixel_ * 8)
            break;
        // Negative (top-down) heights and empty pictures are not read.
        const auto width = static_cast<std::int32_t>(read_le32(data + 18));
        const auto height = static_cast<std::int32_t>(read_le32(data + 22));
        if (!is_acceptable_size(width, height))
            break;
        // Newer information headers are longer; the pixels then start later.
        const std::size_t offset = std::max<std::size_t>(bmp_header_size, read_le32(data + 10));
        const std::size_t row_bytes = static_cast<std::size_t>(width) * bytes_per_pixel_;
        // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits make 9 bytes and a
        // pitch of 12.
        const std::size_t pitch = (row_bytes + 3) / 4 * 4;
        const std::size_t pixel_bytes = pitch * static_cast<std::size_t>(height);
        // Testing the offset first keeps the subtraction from wrapping.
        if (offset > left || left - offset < pixel_bytes)
            break;
        frames_.add({data + offset, width, height, pitch});
        data += offset + pixel_bytes;
        left -= offset + pixel_bytes;
    }
}

void DecompressorBmp::reset(int format, int frame)
{
    if (!frames_.has(frame))
        throw Gluck("norv::pictureformat::DecompressorBmp::reset", "frame does not exist");
    format_ = format;
    frame_ = frame;
    row_ = 0;
}

void DecompressorBmp::unpack_scanline(std::uint8_t* buffer)
{
    if (frames_.has(frame_) && row_ >= 0 && row_ < frames_[frame_].height) {
        const FrameIndex::Frame& frame = frames_[frame_];
        const std::uint8_t* row = frame.pixels + static_cast<std::size_t>(row_) * frame.pitch;
        if (bytes_per_pixel_ == 4)
            convert_scanline(format_, row, buffer, frame.width);
        else
            convert_scanline_bgr(format_, row, buffer, frame.width);
    }
    ++row_;
}

} // namespace norv::pictureformat
