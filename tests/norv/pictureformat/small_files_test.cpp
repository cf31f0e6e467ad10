// Files written byte by byte: the headers and layouts the decoders read.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/pictureformat/decompressor_bmp.h"
#include "norv/pictureformat/decompressor_png.h"
#include "norv/pictureformat/decompressor_ppm.h"
#include "picture_files.h"
#include "picture_fixtures.h"

namespace norv::pictureformat {
namespace {

using testing_support::Bytes;
using testing_support::decode_rows;

Bytes bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Pixel byte i holds the value i, modulo 256, so a decoded byte tells where in the file it came
// from.
Bytes ppm(const std::string& header, std::size_t pixel_bytes)
{
    Bytes file = bytes_of(header);
    for (std::size_t i = 0; i < pixel_bytes; ++i)
        file.push_back(static_cast<std::uint8_t>(i));
    return file;
}

TEST(PpmDecoder, reads_a_header_with_a_comment)
{
    const Bytes file = ppm("P6\n# made by hand\n4 2\n255\n", 24);
    DecompressorPPM decoder(file.data(), file.size());
    ASSERT_EQ(decoder.get_frame_count(), 1);
    EXPECT_EQ(decoder.get_width(0), 4);
    EXPECT_EQ(decoder.get_height(0), 2);
    EXPECT_EQ(decoder.get_format(), 2);
    // The stored rows from the last to the first.
    const Bytes rows = decode_rows(decoder, 2);
    // A row is 4 x 3 = 12 bytes. The last stored row comes out first and so begins with 12; the
    // first stored one follows at offset 12.
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 3), (Bytes{12, 13, 14}));
    EXPECT_EQ(Bytes(rows.begin() + 12, rows.begin() + 15), (Bytes{0, 1, 2}));
}

TEST(PpmDecoder, finds_no_frame_when_a_pixel_byte_is_missing)
{
    // 4 x 2 pixels of three bytes need 24.
    const Bytes file = ppm("P6\n# made by hand\n4 2\n255\n", 23);
    DecompressorPPM decoder(file.data(), file.size());
    EXPECT_EQ(decoder.get_frame_count(), 0);
}

struct Header {
    const char* name;
    const char* text;
};

class PpmRefusesHeader : public testing::TestWithParam<Header> {};

TEST_P(PpmRefusesHeader, with_no_frames)
{
    // 64 bytes are more than the small sizes in the table need, so those refusals come from the
    // header and not from missing pixels.
    const Bytes file = ppm(GetParam().text, 64);
    DecompressorPPM decoder(file.data(), file.size());
    EXPECT_EQ(decoder.get_frame_count(), 0);
    EXPECT_EQ(decoder.get_width(0), 0);
}

// 4294967298 is 2^32 + 2 and would become a width of 2 in 32 bits, a picture the 64 bytes could
// fill. The huge size comes to 1.2 x 10^19 bytes, past the signed 64-bit range.
INSTANTIATE_TEST_SUITE_P(
    Headers, PpmRefusesHeader,
    testing::Values(Header{"plain_p3", "P3\n2 2\n255\n"}, Header{"sixteen_bit", "P6\n2 2\n65535\n"},
                    Header{"negative_width", "P6\n-2 2\n255\n"}, Header{"zero_height", "P6\n2 0\n255\n"},
                    Header{"wrapping_width", "P6\n4294967298 1\n255\n"},
                    Header{"huge", "P6\n2000000000 2000000000\n255\n"}, Header{"no_numbers", "P6\n# x\n"},
                    Header{"only_p", "P"}),
    [](const testing::TestParamInfo<Header>& info) { return std::string(info.param.name); });

Bytes bmp(std::int32_t width, std::int32_t height, int bit_count, const Bytes& pixels)
{
    return testing_support::bmp_file(width, height, bit_count, pixels);
}

TEST(BmpDecoder, pads_24_bit_rows_to_four_bytes)
{
    // Width 5: 15 pixel bytes and one byte of padding per row.
    Bytes pixels(32, 0);
    // The second row starts at 16, after the padding byte at 15, which stays 0.
    for (int i = 0; i < 15; ++i) {
        pixels[i] = static_cast<std::uint8_t>(i);
        pixels[16 + i] = static_cast<std::uint8_t>(100 + i);
    }
    const Bytes file = bmp(5, 2, 24, pixels);
    DecompressorBmp decoder(file.data(), file.size());
    ASSERT_EQ(decoder.get_frame_count(), 1);
    EXPECT_EQ(decoder.get_format(), 2);
    const Bytes rows = decode_rows(decoder, 2);
    // Stored order, B, G, R turned into R, G, B.
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 3), (Bytes{2, 1, 0}));
    // Decoded rows carry no padding, so the second one starts at 15 and not at 16.
    EXPECT_EQ(Bytes(rows.begin() + 15, rows.begin() + 18), (Bytes{102, 101, 100}));
}

TEST(BmpDecoder, reads_files_back_to_back_as_frames)
{
    // The second file's header starts at 54 + 256 = 310, right at the end of the first frame's
    // pixels.
    Bytes file = bmp(8, 8, 32, Bytes(8 * 8 * 4, 7));
    const Bytes second = bmp(4, 4, 32, Bytes(4 * 4 * 4, 9));
    file.insert(file.end(), second.begin(), second.end());
    DecompressorBmp decoder(file.data(), file.size());
    ASSERT_EQ(decoder.get_frame_count(), 2);
    EXPECT_EQ(decoder.get_format(), 0);
    EXPECT_EQ(decoder.get_width(1), 4);
    // The second file is filled with 9 and the first with 7, so the values show which frame the
    // rows come from.
    EXPECT_EQ(decode_rows(decoder, 0, 1), Bytes(4 * 4 * 4, 9));
}

TEST(BmpDecoder, stops_at_a_frame_of_another_bit_count)
{
    Bytes file = bmp(2, 2, 32, Bytes(16, 7));
    // One 24-bit pixel and a padding byte make a complete file, so the bit count is the one reason
    // to stop.
    const Bytes second = bmp(1, 1, 24, Bytes(4, 9));
    file.insert(file.end(), second.begin(), second.end());
    DecompressorBmp decoder(file.data(), file.size());
    EXPECT_EQ(decoder.get_frame_count(), 1);
}

struct BadBmp {
    const char* name;
    Bytes file;
};

class BmpRefuses : public testing::TestWithParam<BadBmp> {};

TEST_P(BmpRefuses, with_no_frames)
{
    const Bytes& file = GetParam().file;
    DecompressorBmp decoder(file.data(), file.size());
    EXPECT_EQ(decoder.get_frame_count(), 0);
}

// The cases with a negative size have pixel bytes to spare: 2 x 2 at 24 bits takes 16 of the 64,
// so the sign alone is refused. A 4 x 4 picture has rows of 12 bytes and needs 48, one more than
// pixels_cut gives.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpRefuses,
    testing::Values(BadBmp{"sixteen_bit", bmp(2, 2, 16, Bytes(8, 0))},
                    BadBmp{"eight_bit", bmp(2, 2, 8, Bytes(8, 0))},
                    BadBmp{"negative_width", bmp(-2, 2, 24, Bytes(64, 0))},
                    BadBmp{"top_down", bmp(2, -2, 24, Bytes(64, 0))},
                    // 0x40000001 x 4 bytes wraps to 4 in 32 bits.
                    BadBmp{"wrapping_size", bmp(0x40000001, 1, 32, Bytes(8, 0))},
                    BadBmp{"huge", bmp(0x7FFFFFFF, 0x7FFFFFFF, 24, Bytes(8, 0))},
                    BadBmp{"pixels_cut", bmp(4, 4, 24, Bytes(47, 0))},
                    BadBmp{"header_cut", Bytes{'B', 'M', 0, 0}}),
    [](const testing::TestParamInfo<BadBmp>& info) { return std::string(info.param.name); });

TEST(PngDecoder, says_why_bytes_that_are_no_png_give_no_picture)
{
    // A PNG signature has eight bytes; the second input stops after the first four. The decoder
    // prints in its constructor, so the capture starts before it, and the text is compared to the
    // letter.
    for (const Bytes& file : {bytes_of("GIF89a not a png"), bytes_of("\x89PNG")}) {
        testing::internal::CaptureStdout();
        DecompressorPng decoder(file.data(), file.size());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "libpng error: specified image if to an PNG file.\n");
        EXPECT_EQ(decoder.get_width(0), 0);
        EXPECT_EQ(decoder.get_height(0), 0);
    }
}

TEST(PngDecoder, says_when_libpng_fails_on_a_damaged_file)
{
    Bytes file = testing_support::read_fixture("rgb.png");
    // XOR with 0xFF is sure to change the byte. The signature at the start stays whole, so the
    // failure comes later, with another message than in the test above.
    file[file.size() / 2] ^= 0xFF;
    testing::internal::CaptureStdout();
    DecompressorPng decoder(file.data(), file.size());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "libpng error: unable to read PNG file.\n");
    EXPECT_EQ(decoder.get_width(0), 0);
    // With no height there is no row to unpack.
    EXPECT_EQ(decode_rows(decoder, 0), Bytes{});
}

} // namespace
} // namespace norv::pictureformat
