/*
 * Rewrites a row of pixels from one of four byte layouts into the format a number selects. The
 * public functions differ only in the layout they hand to a shared template, which checks its
 * arguments, picks the format once per row and then runs a loop built for that pair. The layout
 * supplies the sample positions, the source step and an alpha value, so the format cases need no
 * separate code for sources without alpha. Nothing is kept between calls.
 */
#include "norv/pictureformat/convert.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

// Where the samples of one source pixel lie; alpha < 0: opaque.
template <int R, int G, int B, int A>
struct Layout {
    static constexpr int red = R;
    static constexpr int green = G;
    static constexpr int blue = B;
    static constexpr int size = A < 0 ? 3 : 4;
    static std::uint8_t alpha(const std::uint8_t* pixel)
    {
        // Chosen at compile time, so a three-byte layout never indexes with its negative A.
        if constexpr (A < 0)
            return 255;
        else
            return pixel[A];
    }
};

using Bgra = Layout<2, 1, 0, 3>;
using Rgba = Layout<0, 1, 2, 3>;
using Rgb = Layout<0, 1, 2, -1>;
using Bgr = Layout<2, 1, 0, -1>;

// Writing byte by byte keeps the word little-endian on every host and lets the destination sit at
// an odd address.
void put_word(std::uint8_t* destination, unsigned word)
{
    destination[0] = static_cast<std::uint8_t>(word);
    destination[1] = static_cast<std::uint8_t>(word >> 8);
}

// Drops the low bits without rounding: (255, 128, 8) gives 31, 32 and 1, packed as 0xFC01.
unsigned word_565(unsigned r, unsigned g, unsigned b)
{
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}

// Calls pixel(source, destination) per pixel, stepping both by their sizes.
template <class L, int out, class Pixel>
void each(const std::uint8_t* source, std::uint8_t* destination, int count, Pixel pixel)
{
    // The two steps are independent, so out has to equal the destination format's bytes per pixel.
    for (int i = 0; i < count; ++i, source += L::size, destination += out)
        pixel(source, destination);
}

template <class L>
void convert(int format, const std::uint8_t* s, std::uint8_t* d, int count)
{
    // Must come before the size is computed: a bad format would index outside the table, and a
    // negative count would turn into a huge size.
    if (count <= 0 || !is_format(format))
        return;
    constexpr int r = L::red;
    constexpr int g = L::green;
    constexpr int b = L::blue;
    const auto bytes = static_cast<std::size_t>(count) * bytes_per_pixel[format];
    switch (format) {
    case 0:
        // When source and destination layouts match, the row is one block copy; bytes counts
        // destination bytes, which then equal the source bytes.
        if constexpr (std::is_same_v<L, Bgra>) {
            std::memcpy(d, s, bytes);
        } else {
            each<L, 4>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
                q[0] = p[b];
                q[1] = p[g];
                q[2] = p[r];
                q[3] = L::alpha(p);
            });
        }
        break;
    case 1:
        if constexpr (std::is_same_v<L, Rgba>) {
            std::memcpy(d, s, bytes);
        } else {
            each<L, 4>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
                q[0] = p[r];
                q[1] = p[g];
                q[2] = p[b];
                q[3] = L::alpha(p);
            });
        }
        break;
    case 2:
    case 4:
        if constexpr (std::is_same_v<L, Rgb>) {
            std::memcpy(d, s, bytes);
        } else {
            each<L, 3>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
                q[0] = p[r];
                q[1] = p[g];
                q[2] = p[b];
            });
        }
        break;
    case 3:
        each<L, 3>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
            // Only alpha 0 becomes the key; alpha 1 already counts as opaque.
            if (L::alpha(p) == 0) {
                q[0] = q[1] = q[2] = 0;
            } else if (p[r] == 0 && p[g] == 0 && p[b] == 0) {
                // Black is the key: opaque black moves to the nearest other colour.
                q[0] = 0;
                q[1] = 0;
                q[2] = 1;
            } else {
                q[0] = p[b];
                q[1] = p[g];
                q[2] = p[r];
            }
        });
        break;
    case 5:
        each<L, 2>(s, d, count,
                   [](const std::uint8_t* p, std::uint8_t* q) { put_word(q, word_565(p[r], p[g], p[b])); });
        break;
    case 6:
        each<L, 2>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
            const unsigned word = (p[r] >> 3u) << 10 | (p[g] >> 3u) << 5 | p[b] >> 3u;
            // A transparent pixel keeps its colour bits and lacks only the flag.
            put_word(q, word | (L::alpha(p) != 0 ? 0x8000u : 0u));
        });
        break;
    case 7:
        each<L, 2>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
            // Keeps the top four bits of each sample: red 0x12, green 0x34, blue 0x56, alpha 0x78
            // give 0x7135.
            put_word(q, (L::alpha(p) >> 4u) << 12 | (p[r] >> 4u) << 8 | (p[g] >> 4u) << 4 | p[b] >> 4u);
        });
        break;
    case 8:
        each<L, 2>(s, d, count, [](const std::uint8_t* p, std::uint8_t* q) {
            if (L::alpha(p) == 0) {
                put_word(q, 0);
                return;
            }
            const unsigned word = word_565(p[r], p[g], p[b]);
            // 0 is the key: opaque black becomes blue 1.
            put_word(q, word == 0 ? 1 : word);
        });
        break;
    }
}

} // namespace

void convert_scanline(int format, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    convert<Bgra>(format, source, destination, count);
}

void convert_scanline_rgba(int format, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    convert<Rgba>(format, source, destination, count);
}

// Alpha reads as 255 here, so formats 3 and 8 never produce their transparent key.
void convert_scanline_rgb(int format, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    convert<Rgb>(format, source, destination, count);
}

void convert_scanline_bgr(int format, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    convert<Bgr>(format, source, destination, count);
}

} // namespace norv::pictureformat
