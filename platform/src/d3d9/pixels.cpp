/*
 * Holds the CPU side of texture memory: pixel sizes, the dimensions of a mipmap chain, the test
 * for full alpha and the filter that makes one level from the one above it. Levels are stored
 * without padding between rows, and bytes_per_pixel fixes both their layout and the steps taken
 * through them. The filter averages 16-bit formats channel by channel and the others byte by byte,
 * with a faster path for four-byte pixels.
 */
#include "d3d9/pixels.h"

#include <algorithm>
#include <cstring>

namespace norv::platform::d3d9 {
namespace {

struct Channel {
    int shift;
    int bits;
};

// The channels of a 16-bit pixel word; the byte formats average per byte.
struct WordLayout {
    int count;
    Channel channels[4];
};

bool word_layout(Format format, WordLayout& layout)
{
    switch (format) {
    case format_r5g6b5:
        // The fourth entry only fills the array; loops stop at the count of 3.
        layout = {3, {{11, 5}, {5, 6}, {0, 5}, {0, 0}}};
        return true;
    case format_x1r5g5b5:
    case format_a1r5g5b5:
        // Both formats share a layout, so the unused top bit is averaged like an alpha bit.
        layout = {4, {{15, 1}, {10, 5}, {5, 5}, {0, 5}}};
        return true;
    case format_a4r4g4b4:
        layout = {4, {{12, 4}, {8, 4}, {4, 4}, {0, 4}}};
        return true;
    default:
        return false;
    }
}

std::uint32_t read_word(const std::uint8_t* pixel)
{
    // Low byte first whatever the machine's own order; box_filter writes its words back the same
    // way.
    return static_cast<std::uint32_t>(pixel[0] | (pixel[1] << 8));
}

} // namespace

int bytes_per_pixel(Format format)
{
    switch (format) {
    case format_a8r8g8b8:
    case format_x8r8g8b8:
    case format_a2b10g10r10:
        return 4;
    case format_r8g8b8:
        return 3;
    case format_r5g6b5:
    case format_x1r5g5b5:
    case format_a1r5g5b5:
    case format_a4r4g4b4:
        return 2;
    default:
        // Zero marks a format not known here, and a LevelMemory made with it holds no bytes.
        return 0;
    }
}

Matrix Matrix::identity()
{
    Matrix matrix;
    // Steps of 5 hit the diagonal of the 4 x 4 matrix: elements 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i)
        matrix.m[i * 5] = 1;
    return matrix;
}

std::uint32_t full_chain_levels(std::uint32_t width, std::uint32_t height)
{
    // Counts halvings of the longer side down to 1: 256 x 64 gives 9 levels. A size of 0 still
    // gives 1.
    std::uint32_t levels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

std::uint32_t level_size(std::uint32_t size, std::uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, hence the test. The shorter side stays
    // at 1 once used up: 4 at level 3 is 1, not 0.
    return level >= 32 ? 1 : std::max<std::uint32_t>(1, size >> level);
}

// The byte count is computed from pitch, so pitch must be declared before bytes in the class, as
// members are initialised in that order.
LevelMemory::LevelMemory(std::uint32_t w, std::uint32_t h, Format format)
    : width(w),
      height(h),
      pitch(static_cast<std::int32_t>(w) * bytes_per_pixel(format)),
      bytes(static_cast<std::size_t>(pitch) * h)
{
}

bool is_opaque(Format format, const LevelMemory& level)
{
    // The alpha bits of the pixel's last byte (little-endian words).
    std::uint8_t alpha = 0;
    switch (format) {
    case format_a8r8g8b8:
        alpha = 0xff;
        break;
    case format_a1r5g5b5:
        alpha = 0x80;
        break;
    case format_a4r4g4b4:
        alpha = 0xf0;
        break;
    case format_x8r8g8b8:
    case format_r8g8b8:
    case format_r5g6b5:
    case format_x1r5g5b5:
        return true;
    default:
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(bytes_per_pixel(format));
    // Visits the last byte of each pixel, offsets 1, 3, 5 for two-byte formats. Walking straight
    // through works because rows have no padding. For A4R4G4B4 a byte of 0xf3 passes and 0xe3
    // fails.
    for (std::size_t at = size - 1; at < level.bytes.size(); at += size) {
        if ((level.bytes[at] & alpha) != alpha)
            return false;
    }
    return true;
}

namespace {

// The rounded means of four pixels of four bytes, byte by byte: each byte
// gets sixteen bits, in which four of them and the rounding add up without
// reaching the next.
std::uint32_t mean_of_four(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c,
                           const std::uint8_t* d)
{
    constexpr std::uint32_t low = 0x00ff00ff;
    std::uint32_t words[4];
    std::memcpy(&words[0], a, 4);
    std::memcpy(&words[1], b, 4);
    std::memcpy(&words[2], c, 4);
    std::memcpy(&words[3], d, 4);
    // Each lane starts with 2, half the divisor, to round to nearest: 10, 11, 12 and 14 sum to 47,
    // and 49 >> 2 is 12. The largest sum, 4 * 255 + 2 = 1022, fits its lane.
    std::uint32_t even = 0x00020002;
    std::uint32_t odd = 0x00020002;
    for (std::uint32_t word : words) {
        even += word & low;
        odd += word >> 8 & low;
    }
    // The shift moves the upper lane's low bits into the lane below; the mask removes them.
    return (even >> 2 & low) | (odd >> 2 & low) << 8;
}

} // namespace

// The caller sizes next beforehand, and source must be at least 1 pixel each way, or the
// subtractions below wrap around.
void box_filter(Format format, const LevelMemory& source, LevelMemory& next)
{
    const int size = bytes_per_pixel(format);
    WordLayout layout{};
    const bool words = word_layout(format, layout);
    for (std::uint32_t y = 0; y < next.height; ++y) {
        // Clamping keeps both rows inside the source; at a height of 1 they are the same row.
        const std::uint32_t y0 = std::min(2 * y, source.height - 1);
        const std::uint32_t y1 = std::min(2 * y + 1, source.height - 1);
        std::uint32_t x = 0;
        if (size == 4 && y1 != y0) {
            // Whole 2 x 2 blocks, the most of every level but the smallest.
            const std::uint8_t* top = &source.bytes[static_cast<std::size_t>(y0) * source.pitch];
            const std::uint8_t* bottom = &source.bytes[static_cast<std::size_t>(y1) * source.pitch];
            std::uint8_t* out = &next.bytes[static_cast<std::size_t>(y) * next.pitch];
            // Stops before a block would cross the right edge. The general loop below goes on from
            // the x reached here.
            for (; x < next.width && 2 * x + 1 < source.width; ++x) {
                const std::uint32_t mean = mean_of_four(top + 8 * x, top + 8 * x + 4, bottom + 8 * x, bottom + 8 * x + 4);
                std::memcpy(out + 4 * x, &mean, 4);
            }
        }
        for (; x < next.width; ++x) {
            const std::uint32_t x0 = std::min(2 * x, source.width - 1);
            const std::uint32_t x1 = std::min(2 * x + 1, source.width - 1);
            // A side of 1 pixel averages its samples, not one sample twice.
            const std::uint32_t xs[2] = {x0, x1};
            const std::uint32_t ys[2] = {y0, y1};
            const int x_count = x1 == x0 ? 1 : 2;
            const int y_count = y1 == y0 ? 1 : 2;
            const std::uint8_t* samples[4];
            int count = 0;
            for (int j = 0; j < y_count; ++j) {
                for (int i = 0; i < x_count; ++i)
                    samples[count++] = &source.bytes[static_cast<std::size_t>(ys[j]) * source.pitch + xs[i] * size];
            }
            std::uint8_t* out = &next.bytes[static_cast<std::size_t>(y) * next.pitch + x * size];
            if (words) {
                std::uint32_t word = 0;
                for (int c = 0; c < layout.count; ++c) {
                    const Channel channel = layout.channels[c];
                    const std::uint32_t mask = (1u << channel.bits) - 1;
                    std::uint32_t sum = 0;
                    for (int s = 0; s < count; ++s)
                        sum += (read_word(samples[s]) >> channel.shift) & mask;
                    // Adding half the count rounds to nearest: two samples of 31 and 0 give (31 +
                    // 1) / 2 = 16.
                    word |= ((sum + count / 2) / count) << channel.shift;
                }
                out[0] = static_cast<std::uint8_t>(word);
                out[1] = static_cast<std::uint8_t>(word >> 8);
                continue;
            }
            // Rounds as mean_of_four does, so both paths give equal results for four samples.
            for (int b = 0; b < size; ++b) {
                int sum = 0;
                for (int s = 0; s < count; ++s)
                    sum += samples[s][b];
                out[b] = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
}

} // namespace norv::platform::d3d9
