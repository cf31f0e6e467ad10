/*
 * Decodes a PNG completely in the constructor into 8-bit BGR or BGRA rows, bottom row first, which
 * unpack_scanline later converts one by one. libpng pulls its bytes through read_from_memory and
 * reports errors with a long jump to the setjmp in decode, which clears the members, so that no
 * row is served afterwards. reset rewinds and ignores the frame number.
 */
#include "norv/pictureformat/decompressor_png.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

constexpr std::size_t signature_size = 8;
struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // The position starts at 8 in a file of at least 8 bytes and moves by no more than what is
    // present, so the subtraction cannot wrap.
    const std::size_t present = std::min(count, source->size - source->position);
    std::memcpy(out, source->data + source->position, present);
    source->position += present;
    // libpng reads every byte it asks for; a file cut short is an error.
    if (present < count)
        png_error(png, "Read Error: file is cut short");
}

void say(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

DecompressorPng::DecompressorPng(const std::uint8_t* data, std::size_t size)
{
    decode(data, size);
}

// Only trivially destructible objects may live between the setjmp and
// libpng's long jump back to it: every result goes to a member.
void DecompressorPng::decode(const std::uint8_t* data, std::size_t size)
{
    if (size < signature_size || png_sig_cmp(data, 0, signature_size) != 0) {
        say("libpng error: specified image if to an PNG file.\n");
        return;
    }
    // Null handlers leave libpng's defaults in place: the error handler prints its message and
    // jumps to the buffer set below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        say("libpng error: unable to create PNG image reader.\n");
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        say("libpng error: unable to create image info object.\n");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return;
    }
    // Must be set before the first libpng call that can fail. The png_error calls further down
    // land here too, and image_, being a member, can still be freed.
    if (setjmp(png_jmpbuf(png))) {
        say("libpng error: unable to read PNG file.\n");
        width_ = height_ = 0;
        image_.reset();
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    // The signature is already checked, so reading starts behind it; png_set_sig_bytes must tell
    // libpng the same number of bytes.
    MemorySource source{data, size, signature_size};
    png_set_read_fn(png, &source, read_from_memory);
    png_set_sig_bytes(png, signature_size);
    png_set_user_limits(png, max_side, max_side);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colour_type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth_, &colour_type, &interlace, nullptr, nullptr);
    // Bits are rounded up to whole bytes: 10 pixels of one 1-bit channel take 2 bytes. The 64-bit
    // product holds any width the header can give.
    const std::uint64_t packed_row = (static_cast<std::uint64_t>(width) * png_get_channels(png, info) * bit_depth_ + 7) / 8;
    // Both the inflated rows and the expanded pixels must fit the file.
    if (!is_acceptable_size(width, height) ||
        !is_affordable(std::max(packed_row * height, decoded_bytes(width, height)), size))
        png_error(png, "picture larger than its file can hold");

    // The transforms from here on bring all colour types to 8-bit samples in 3 or 4 channels, the
    // two layouts unpack_scanline can convert.
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bit_depth_ < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (colour_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bit_depth_ == 16)
        png_set_strip_16(png);
    // Blue first, as textures want it: rows in format 0 are then plain copies.
    png_set_bgr(png);
    // Gives 7 passes for an interlaced file and 1 otherwise. It must come before
    // png_read_update_info, which settles the transformed layout.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Asked again because the transforms change both: a 4-bit palette picture without transparency
    // now has 8 bits and 3 channels.
    bit_depth_ = png_get_bit_depth(png, info);
    channels_ = png_get_channels(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    // Equal row sizes also rule out padding, so unpack_scanline can step by width_ * channels_.
    if (bit_depth_ != 8 || (channels_ != 3 && channels_ != 4) || row_bytes != std::size_t(width) * channels_)
        png_error(png, "unexpected sample layout");

    image_.reset(new std::uint8_t[row_bytes * height]);
    // Each pass adds its pixels to the rows; the image keeps the bottom row first.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image_.get() + row_bytes * (height - 1 - y), nullptr);
    }
    // Set only after the last row is read, so a size is never visible without its pixels.
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    png_destroy_read_struct(&png, &info, nullptr);
}

void DecompressorPng::reset(int format, int)
{
    format_ = format;
    row_ = 0;
}

void DecompressorPng::unpack_scanline(std::uint8_t* buffer)
{
    if (row_ >= 0 && row_ < height_) {
        const std::uint8_t* row = image_.get() + static_cast<std::size_t>(row_) * width_ * channels_;
        if (channels_ == 4)
            convert_scanline(format_, row, buffer, width_);
        else
            convert_scanline_bgr(format_, row, buffer, width_);
    }
    ++row_;
}

} // namespace norv::pictureformat
