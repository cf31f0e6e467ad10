// The blend arithmetic of the three modes in both pixel orders, and the
// blit's clipping.

#include <array>
#include <cstdint>
#include <cstring>

#include "truetext/pixels.h"
#include "truetext/span_set.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;
using TrueText::Color;

// (a, r, g, b) into the bytes of one pixel of the format.
std::array<unsigned char, 4> bytes_of(const Color& c, int format)
{
    // The word format is 0xAARRGGBB, whose bytes lie in memory as blue, green, red, alpha on a
    // little-endian machine.
    if (format == TrueText::PF_ARGB_WORD)
        return {static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.r),
                static_cast<unsigned char>(c.a)};
    return {static_cast<unsigned char>(c.a), static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
            static_cast<unsigned char>(c.b)};
}

// In these modes the colour's alpha is first scaled by the coverage, rounding down: 127 * 200 /
// 255 = 99. Replace stores that alpha with the colour unchanged. Max takes the larger value per
// channel and does not scale the colour, so coverage 50 still raises green from 5 to 100.
TEST(Blending, ModesComputeTheirArithmeticInBothFormats)
{
    const struct {
        int mode;
        Color pixel;
        Color color;
        int coverage;
        // In the third alpha-over case the source alpha is 99. The new alpha is 99 + 100 - 99 *
        // 100 / 255 = 161. Red is 255 * 99 / 255 = 99 plus the old 50 weighted by its own alpha
        // 100 and by the remaining 156, about 11, which gives 110.
        Color result;
    } cases[] = {
        {TrueText::BLEND_ALPHA_OVER, {255, 0, 0, 255}, {255, 255, 0, 0}, 128, {255, 128, 0, 127}},
        {TrueText::BLEND_ALPHA_OVER, {0, 0, 0, 0}, {255, 200, 100, 50}, 255, {255, 200, 100, 50}},
        {TrueText::BLEND_ALPHA_OVER, {100, 50, 60, 70}, {127, 255, 255, 255}, 200, {161, 110, 113, 115}},
        {TrueText::BLEND_MAX, {10, 200, 5, 5}, {255, 0, 100, 0}, 50, {50, 200, 100, 5}},
        {TrueText::BLEND_MAX, {255, 1, 2, 3}, {127, 9, 0, 9}, 200, {255, 9, 2, 9}},
        {TrueText::BLEND_REPLACE, {0, 0, 0, 0}, {255, 255, 255, 255}, 204, {204, 255, 255, 255}},
        {TrueText::BLEND_REPLACE, {9, 9, 9, 9}, {127, 1, 2, 3}, 200, {99, 1, 2, 3}},
        // Alpha 0 writes nothing in any mode, nor does an unknown mode.
        {TrueText::BLEND_ALPHA_OVER, {1, 2, 3, 4}, {0, 255, 255, 255}, 255, {1, 2, 3, 4}},
        {TrueText::BLEND_MAX, {1, 2, 3, 4}, {0, 255, 255, 255}, 255, {1, 2, 3, 4}},
        {TrueText::BLEND_REPLACE, {1, 2, 3, 4}, {0, 255, 255, 255}, 255, {1, 2, 3, 4}},
        {7, {1, 2, 3, 4}, {255, 255, 255, 255}, 255, {1, 2, 3, 4}},
        {-1, {1, 2, 3, 4}, {255, 255, 255, 255}, 255, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        for (const int format : {TrueText::PF_ARGB_WORD, TrueText::PF_ARGB_BYTES}) {
            std::array<unsigned char, 4> pixel = bytes_of(c.pixel, format);
            TrueText::blend_pixel(c.mode, c.color, c.coverage, pixel.data(), format);
            EXPECT_EQ(pixel, bytes_of(c.result, format)) << "mode " << c.mode << " format " << format;
            // Reading back must undo the byte order, so the same result is expected in both
            // formats.
            EXPECT_EQ(TrueText::read_pixel(pixel.data(), format), c.result);
        }
    }
    // Format 0 is the word 0xAARRGGBB.
    std::uint32_t word = 0;
    TrueText::write_pixel(reinterpret_cast<unsigned char*>(&word), TrueText::PF_ARGB_WORD, {204, 255, 255, 255});
    // Alpha 204 is 0xCC and takes the top byte.
    EXPECT_EQ(word, 0xCCFFFFFFu);
}

TEST(Blending, OtherPixelFormatsAreRefused)
{
    unsigned char pixel[4] = {};
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(TrueText::bytes_per_pixel(2)),
              "Cannot get bytes per pixel for unsupported pixel format");
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(TrueText::read_pixel(pixel, -1)), "Cannot parse pixel of unknown pixel format");
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(TrueText::write_pixel(pixel, 3, {})),
              "Cannot write pixel of unknown pixel format");
    TrueText::SpanSet set;
    // The span lies inside the 1 x 1 buffer, so clipping cannot be the reason why nothing is
    // drawn.
    set.spans = {{0, 0, 1, 255}};
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(set.blit({pixel, 9, 4, 1, 1})),
              "Cannot get bytes per pixel for unsupported pixel format");
    // The bytes are unsigned, so a sum of 0 means that the refused calls left all four untouched.
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2] + pixel[3], 0);
}

TEST(Blit, EverySpanIsClippedToTheBuffer)
{
    // 4 x 3 pixels inside rows of 6, inside guard rows: nothing outside the
    // 4 x 3 may change.
    std::vector<unsigned char> memory(6 * 4 * 5, 0x11);
    // The buffer starts at the second of five rows. Its pitch is 24 bytes although its 4 pixels
    // need 16, which leaves two guard pixels at the end of each row.
    const TrueText::PixelBuffer buffer{memory.data() + 6 * 4, TrueText::PF_ARGB_WORD, 6 * 4, 4, 3};
    TrueText::SpanSet set;
    // Spans are x, y, length, coverage. The first covers the top row from both sides, {3, 2, 100}
    // leaves one pixel, and {0, 1, 1} is drawn as it is. The others miss the buffer. The last two
    // have extreme x values, for which an end computed in int could overflow; the very last ends
    // just before x = 0.
    set.spans = {{-5, 0, 20, 255}, {2, -1, 5, 255}, {1, 3, 2, 255}, {3, 2, 100, 255}, {-9, 1, 3, 255},
                 {0, 1, 1, 255},   {2147483647, 1, 5, 255}, {-2147483647, 1, 2147483647, 255}};
    set.offset_x = 0;
    set.offset_y = 0;
    set.blit(buffer);
    // Offsets at the ends of the int range push the spans far outside, so this second blit must
    // change nothing.
    set.offset_x = 2147483647;
    set.offset_y = -2147483647;
    set.blit(buffer);
    for (int row = 0; row < 5; ++row) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = row >= 1 && row <= 3 && x < 4;
            // Buffer row y is memory row y + 1. The full top row, the first pixel of the next and
            // the last pixel of the third are white.
            const std::uint32_t expected = row == 1 || (row == 2 && x == 0) || (row == 3 && x == 3) ? 0xFFFFFFFFu
                                                                                                     : 0x11111111u;
            std::uint32_t pixel;
            std::memcpy(&pixel, &memory[(row * 6 + x) * 4], 4);
            if (!inside)
                EXPECT_EQ(pixel, 0x11111111u) << row << "," << x;
            else
                EXPECT_EQ(pixel, expected) << row << "," << x;
        }
    }
}

TEST(Blit, SpanBoundsCoverTheLastPixel)
{
    EXPECT_EQ(TrueText::span_bounds({}), (TrueText::Bounds{0, 0, 0, 0}));
    // The maxima are inclusive: a span at 3 of length 5 ends at 3 + 5 - 1 = 7. No spans give a box
    // of zeros.
    EXPECT_EQ(TrueText::span_bounds({{3, 4, 5, 1}, {-1, 9, 1, 1}}), (TrueText::Bounds{-1, 4, 7, 9}));
}

} // namespace
