/*
 * Expands a PVRTC texture to four bytes per pixel in the constructor and serves the rows in the
 * order they were decoded. The header checks come first, and a file that fails one is not decoded
 * at all. The rows come from pixels_, so the input bytes are not needed after construction.
 */
#include "norv/pictureformat/decompressor_pvr.h"

#include <bit>
#include <cstring>

#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"
#include "little_endian.h"
#include "pvrtc.h"

namespace norv::pictureformat {
namespace {

constexpr std::size_t pvr_header_size = 52;

} // namespace

DecompressorPvr::DecompressorPvr(const std::uint8_t* data, std::size_t size)
{
    // The size test comes first, so the tag and the header fields read below are in range.
    if (size < pvr_header_size || std::memcmp(data + 44, "PVR!", 4) != 0)
        return;
    const std::uint32_t height = read_le32(data + 4);
    const std::uint32_t width = read_le32(data + 8);
    const std::uint8_t kind = data[16];
    if (kind != 13 && kind != 25 && kind != 24)
        return;
    const bool two_bpp = kind == 24;
    // The block grid wraps with bit masks, so sizes must be powers of two;
    // every block of the grid must be in the file.
    if (!is_acceptable_size(width, height) || !std::has_single_bit(width) || !std::has_single_bit(height))
        return;
    const std::size_t blocks = pvrtc::block_count(static_cast<int>(width), static_cast<int>(height), two_bpp);
    // Each block takes 8 bytes. The division drops a block that is cut short: 20 bytes behind the
    // header hold 2 blocks.
    if ((size - pvr_header_size) / 8 < blocks)
        return;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    pvrtc::decompress(data + pvr_header_size, width_, height_, two_bpp, pixels_.data());
}

void DecompressorPvr::reset(int format, int)
{
    format_ = format;
    row_ = 0;
}

void DecompressorPvr::unpack_scanline(std::uint8_t* buffer)
{
    if (row_ >= 0 && row_ < height_)
        convert_scanline_rgba(format_, pixels_.data() + static_cast<std::size_t>(row_) * width_ * 4, buffer, width_);
    ++row_;
}

} // namespace norv::pictureformat
