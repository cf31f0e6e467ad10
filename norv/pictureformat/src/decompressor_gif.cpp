/*
 * Decodes the first image of a GIF into 32-bit pixels in the constructor and serves it bottom row
 * first. decode walks the file in order: screen header, global colour table, extension blocks,
 * image header, optional local table, then the joined sub-blocks, which go to gif::decode_lzw.
 * decoded_ records how many pixels were written; pixels_ is uninitialised beyond that, so
 * unpack_scanline must compare against it before reading a row.
 */
#include "norv/pictureformat/decompressor_gif.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "gif_lzw.h"
#include "norv/core/gluck.h"
#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"

namespace norv::pictureformat {

// The pixel words are served as B, G, R, A bytes.
static_assert(std::endian::native == std::endian::little);

namespace {

// With 11 the codes start 12 bits wide, the most the decoder's 4096-slot table can take; 12 would
// start at 13 bits.
constexpr int max_minimum_code_size = 11;

// Reads forward through the file; every read is checked against its end.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The reads below do no check of their own: has must hold first, which also keeps position_
    // from passing size_ and left from wrapping.
    bool has(std::size_t count) const { return left() >= count; }
    std::size_t left() const { return size_ - position_; }
    std::uint8_t byte() { return data_[position_++]; }
    unsigned word()
    {
        const unsigned value = data_[position_] | data_[position_ + 1] << 8;
        position_ += 2;
        return value;
    }
    const std::uint8_t* here() const { return data_ + position_; }
    void skip(std::size_t count) { position_ += count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

std::uint32_t component(std::uint8_t value)
{
    // Near-white is pushed to full: 251 to 255 all become 255, while 250 stays.
    return value > 250 ? 255u : value;
}

// Fills the first entries of the table from the file's R, G, B triples;
// false when the file ends first.
bool read_colour_table(Bytes& bytes, int entries, std::array<std::uint32_t, 256>& table)
{
    if (!bytes.has(static_cast<std::size_t>(entries) * 3))
        return false;
    for (int i = 0; i < entries; ++i) {
        const std::uint32_t r = component(bytes.byte());
        const std::uint32_t g = component(bytes.byte());
        const std::uint32_t b = component(bytes.byte());
        table[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return true;
}

// Skips extension blocks up to the image separator; false when something
// else comes first or the file ends.
bool find_image(Bytes& bytes)
{
    while (bytes.has(1)) {
        const std::uint8_t introducer = bytes.byte();
        if (introducer == ',')
            return true;
        if (introducer != '!' || !bytes.has(1))
            return false;
        // The label byte is skipped unread. What follows is a chain of length-prefixed blocks
        // ended by a length of 0, so extensions of any kind are passed over alike.
        bytes.skip(1);
        for (;;) {
            if (!bytes.has(1))
                return false;
            const std::uint8_t length = bytes.byte();
            if (length == 0)
                break;
            if (!bytes.has(length))
                return false;
            bytes.skip(length);
        }
    }
    return false;
}

// The image's data sub-blocks joined; a cut file gives what it holds.
std::vector<std::uint8_t> join_sub_blocks(Bytes& bytes)
{
    std::vector<std::uint8_t> joined;
    while (bytes.has(1)) {
        const std::size_t length = bytes.byte();
        if (length == 0)
            break;
        const std::size_t present = std::min(length, bytes.left());
        joined.insert(joined.end(), bytes.here(), bytes.here() + present);
        if (present < length)
            break;
        bytes.skip(length);
    }
    return joined;
}

} // namespace

DecompressorGif::DecompressorGif(const std::uint8_t* data, std::size_t size)
{
    // Thirteen bytes are the 6-byte signature and the 7-byte screen description, which decode
    // reads without asking has.
    if (size < 13 || std::memcmp(data, "GIF8", 4) != 0 || (data[4] != '7' && data[4] != '9') || data[5] != 'a')
        return;
    const int width = data[6] | data[7] << 8;
    const int height = data[8] | data[9] << 8;
    if (!is_acceptable_size(width, height) || !is_affordable(decoded_bytes(width, height), size))
        return;
    width_ = width;
    height_ = height;
    // Not touched until written, so a large empty screen costs no memory.
    pixels_.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    decode(data, size);
}

void DecompressorGif::decode(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, size);
    bytes.skip(10);
    const std::uint8_t flags = bytes.byte();
    bytes.skip(2);
    // A picture without any colour table shows its indices as black.
    std::array<std::uint32_t, 256> table;
    table.fill(0xFF000000u);
    int entries = 0;
    if (flags & 0x80) {
        // The low three bits give the size as a power of two: 0 means 2 entries, 7 means 256.
        entries = 2 << (flags & 7);
        if (!read_colour_table(bytes, entries, table))
            return;
    }
    if (!find_image(bytes) || !bytes.has(9))
        return;
    bytes.skip(8);
    const std::uint8_t image_flags = bytes.byte();
    if (image_flags & 0x80) {
        // Cleared so that no global colour shows through behind a shorter local table.
        table.fill(0xFF000000u);
        entries = 2 << (image_flags & 7);
        if (!read_colour_table(bytes, entries, table))
            return;
    }
    if (!bytes.has(1))
        return;
    const int minimum_code_size = bytes.byte();
    if (minimum_code_size > max_minimum_code_size)
        return;
    // Keeps entries a power of two here too, so that entries - 1 works as the bit mask decode_lzw
    // needs; the table has no more than 256 slots.
    if (entries == 0)
        entries = std::min(1 << minimum_code_size, 256);
    const std::vector<std::uint8_t> codes = join_sub_blocks(bytes);
    decoded_ = gif::decode_lzw(codes.data(), codes.size(), minimum_code_size, table.data(), entries - 1,
                               pixels_.get(), static_cast<std::size_t>(width_) * height_);
}

void DecompressorGif::reset(int format, int frame)
{
    if (frame > 0)
        throw Gluck("norv::pictureformat::DecompressorGif::reset", "Frame is out of range");
    format_ = format;
    row_ = 0;
}

void DecompressorGif::unpack_scanline(std::uint8_t* buffer)
{
    if (row_ < 0 || row_ >= height_) {
        ++row_;
        return;
    }
    // The top row is stored first but the bottom one is served first: with height 4, row_ 0 reads
    // stored row 3.
    const std::size_t first = static_cast<std::size_t>(height_ - 1 - row_) * width_;
    ++row_;
    const std::uint32_t* words = pixels_.get() + first;
    if (decoded_ < first + width_) {
        // Pixels that were not decoded come out as 0, transparent black. With width 10, first 30
        // and decoded_ 35, five pixels are copied and five stay 0.
        partial_row_.assign(width_, 0);
        if (decoded_ > first)
            std::copy(words, words + (decoded_ - first), partial_row_.begin());
        words = partial_row_.data();
    }
    convert_scanline(format_, reinterpret_cast<const std::uint8_t*>(words), buffer, width_);
}

} // namespace norv::pictureformat
