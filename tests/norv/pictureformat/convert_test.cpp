/*
 * Converts single pixels and a short row from four source byte orders into the nine numbered
 * formats and compares the exact bytes written. A table drives the single-pixel cases through one
 * test body, with a guard byte behind each result. Separate tests cover what a one-pixel table
 * can't: calls that must write nothing, stepping from pixel to pixel, and the tables of pixel
 * sizes and alpha. The expectations also fix what each format number means, such as 5 for 16-bit
 * pixels with 5, 6 and 5 bits.
 */
#include "norv/pictureformat/convert.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Conversion = void (*)(int, const std::uint8_t*, std::uint8_t*, int);

// The conversion fixes how the source bytes are read, so a source has four bytes for the two kinds
// with alpha and three for the others.
struct Case {
    const char* name;
    Conversion conversion;
    Bytes source;
    int format;
    Bytes expected;
};

// Puts the low byte first, the order in which the 16-bit formats are stored: 0x801F becomes 1F 80.
Bytes word(unsigned value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

class ConvertPixel : public testing::TestWithParam<Case> {};

TEST_P(ConvertPixel, writes_the_format)
{
    const Case& c = GetParam();
    // One guard byte behind the pixel shows that nothing more is written.
    Bytes out(c.expected.size() + 1, 0xEE);
    c.conversion(c.format, c.source.data(), out.data(), 1);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected);
    EXPECT_EQ(out.back(), 0xEE);
}

// Formats 3 and 8 have no alpha bits and use black for transparent, so opaque black moves to the
// nearest blue, 0 0 1 or the word 1. Format 6 keeps the colour of a transparent pixel and clears
// the top bit; an alpha of 1 already sets it. Format 7 keeps the upper four bits of each value in
// the order A, R, G, B: 12 34 56 78 gives 0x7135.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertPixel,
    testing::Values(
        // B, G, R, A sources
        Case{"bgra_transparent_to_3", convert_scanline, {10, 20, 30, 0}, 3, {0, 0, 0}},
        Case{"bgra_transparent_to_8", convert_scanline, {10, 20, 30, 0}, 8, word(0)},
        Case{"bgra_transparent_to_6", convert_scanline, {10, 20, 30, 0}, 6, word((30 >> 3) << 10 | (20 >> 3) << 5 | 10 >> 3)},
        Case{"bgra_opaque_black_to_3", convert_scanline, {0, 0, 0, 255}, 3, {0, 0, 1}},
        Case{"bgra_opaque_black_to_8", convert_scanline, {0, 0, 0, 255}, 8, word(1)},
        Case{"bgra_colour_to_3", convert_scanline, {10, 20, 30, 200}, 3, {10, 20, 30}},
        Case{"bgra_to_0", convert_scanline, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        Case{"bgra_to_1", convert_scanline, {1, 2, 3, 4}, 1, {3, 2, 1, 4}},
        Case{"bgra_to_2", convert_scanline, {1, 2, 3, 4}, 2, {3, 2, 1}},
        Case{"bgra_to_4", convert_scanline, {1, 2, 3, 4}, 4, {3, 2, 1}},
        Case{"bgra_to_5", convert_scanline, {0xFF, 0x00, 0x80, 9}, 5, word(0x801F)},
        Case{"bgra_opaque_to_6", convert_scanline, {0xFF, 0x00, 0x80, 1}, 6, word(0xC01F)},
        Case{"bgra_to_8", convert_scanline, {0xFF, 0x00, 0x80, 9}, 8, word(0x801F)},
        // R, G, B sources count as opaque
        Case{"rgb_white_to_5", convert_scanline_rgb, {255, 255, 255}, 5, word(0xFFFF)},
        Case{"rgb_white_to_6", convert_scanline_rgb, {255, 255, 255}, 6, word(0xFFFF)},
        Case{"rgb_white_to_7", convert_scanline_rgb, {255, 255, 255}, 7, word(0xFFFF)},
        Case{"rgb_black_to_7", convert_scanline_rgb, {0, 0, 0}, 7, word(0xF000)},
        Case{"rgb_black_to_3", convert_scanline_rgb, {0, 0, 0}, 3, {0, 0, 1}},
        Case{"rgb_black_to_8", convert_scanline_rgb, {0, 0, 0}, 8, word(1)},
        Case{"rgb_to_0", convert_scanline_rgb, {1, 2, 3}, 0, {3, 2, 1, 255}},
        Case{"rgb_to_1", convert_scanline_rgb, {1, 2, 3}, 1, {1, 2, 3, 255}},
        Case{"rgb_to_2", convert_scanline_rgb, {1, 2, 3}, 2, {1, 2, 3}},
        // R, G, B, A sources
        Case{"rgba_to_7", convert_scanline_rgba, {0x12, 0x34, 0x56, 0x78}, 7, word(0x7135)},
        Case{"rgba_to_0", convert_scanline_rgba, {0x12, 0x34, 0x56, 0x78}, 0, {0x56, 0x34, 0x12, 0x78}},
        Case{"rgba_to_1", convert_scanline_rgba, {0x12, 0x34, 0x56, 0x78}, 1, {0x12, 0x34, 0x56, 0x78}},
        Case{"rgba_to_3", convert_scanline_rgba, {0x12, 0x34, 0x56, 0x78}, 3, {0x56, 0x34, 0x12}},
        // B, G, R sources
        Case{"bgr_to_1", convert_scanline_bgr, {1, 2, 3}, 1, {3, 2, 1, 255}},
        Case{"bgr_to_0", convert_scanline_bgr, {1, 2, 3}, 0, {1, 2, 3, 255}},
        Case{"bgr_to_2", convert_scanline_bgr, {1, 2, 3}, 2, {3, 2, 1}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConvertScanline, writes_nothing_for_no_pixels_or_an_unknown_format)
{
    const Bytes source{1, 2, 3, 4};
    for (const Conversion conversion : {convert_scanline, convert_scanline_rgba, convert_scanline_rgb,
                                        convert_scanline_bgr}) {
        // Eight bytes have room for a pixel of any format, so a stray write would land in the
        // buffer and change the filling.
        Bytes out(8, 0xEE);
        conversion(0, source.data(), out.data(), 0);
        conversion(9, source.data(), out.data(), 1);
        conversion(-1, source.data(), out.data(), 1);
        EXPECT_EQ(out, Bytes(8, 0xEE));
    }
}

TEST(ConvertScanline, converts_every_pixel_of_a_row)
{
    // Transparent black, opaque white and opaque black: format 8 turns them into the words 0,
    // 0xFFFF and 1, which shows four bytes read and two written for each pixel.
    const Bytes source{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255};
    Bytes out(6);
    convert_scanline(8, source.data(), out.data(), 3);
    EXPECT_EQ(out, (Bytes{0, 0, 0xFF, 0xFF, 1, 0}));
}

TEST(Format, tables_follow_the_layouts)
{
    EXPECT_EQ(std::vector<int>(std::begin(bytes_per_pixel), std::end(bytes_per_pixel)),
              (std::vector<int>{4, 4, 3, 3, 3, 2, 2, 2, 2}));
    // Formats 3 and 8 count as having alpha because of their transparent black; 2, 4 and 5 have no
    // way to mark a transparent pixel.
    for (int format = 0; format < format_count; ++format)
        EXPECT_EQ(has_alpha(format), format == 0 || format == 1 || format == 3 || format >= 6) << format;
}

} // namespace
} // namespace norv::pictureformat
