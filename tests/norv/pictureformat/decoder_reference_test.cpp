// Every decoder against ImageMagick's own decoding of the same files.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "picture_fixtures.h"

namespace norv::pictureformat {
namespace {

using testing_support::Bytes;
using testing_support::decode_rows;
using testing_support::decoder_for;
using testing_support::decode_rgba_top_first;
using testing_support::read_fixture;
using testing_support::reference_pixels;

// The format is the one the decoder reports for the file itself: 0 with alpha in four bytes, 2
// without in three.
struct ReferenceImage {
    const char* file;
    int format;
};

class MatchesImageMagick : public testing::TestWithParam<ReferenceImage> {};

TEST_P(MatchesImageMagick, pixel_for_pixel)
{
    const Bytes file = read_fixture(GetParam().file);
    const auto decoder = decoder_for(GetParam().file, file);
    ASSERT_EQ(decoder->get_frame_count(), 1);
    // 13 by 7 is no multiple of a JPEG block, and 13 pixels of three bytes need padding in a BMP
    // row, so mistakes at the edges show in this small picture.
    EXPECT_EQ(decoder->get_width(0), 13);
    EXPECT_EQ(decoder->get_height(0), 7);
    EXPECT_EQ(decoder->get_format(), GetParam().format);
    // Decoders give the bottom row first, the reference has the top row first; the helper turns
    // the rows round before the comparison.
    EXPECT_EQ(decode_rgba_top_first(*decoder), reference_pixels(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Pictures, MatchesImageMagick,
                         testing::Values(ReferenceImage{"rgba.png", 0}, ReferenceImage{"rgb.png", 2}, ReferenceImage{"palette_trns.png", 0},
                                         ReferenceImage{"grey.png", 2}, ReferenceImage{"grey_alpha.png", 0}, ReferenceImage{"sixteen.png", 0},
                                         ReferenceImage{"interlaced.png", 0}, ReferenceImage{"baseline.jpg", 2},
                                         ReferenceImage{"progressive.jpg", 2}, ReferenceImage{"grey.jpg", 2}, ReferenceImage{"rgb24.bmp", 2},
                                         ReferenceImage{"argb32.bmp", 0}, ReferenceImage{"p6.ppm", 2}, ReferenceImage{"rgb87.gif", 2},
                                         ReferenceImage{"rgb89.gif", 2}, ReferenceImage{"local_table.gif", 2}),
                         [](const testing::TestParamInfo<ReferenceImage>& info) {
                             std::string name = info.param.file;
                             // googletest allows only letters, digits and underscores in a test
                             // name, so rgba.png becomes rgba_png.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// GIF codes end at 12 bits, so the table holds 4096 entries; 60000 pixels of noise fill it, which
// the 13 by 7 pictures can't.
TEST(LargePictures, match_image_magick_through_full_lzw_tables_and_interlaced_png)
{
    for (const char* name : {"noise.gif", "noise.png"}) {
        const Bytes file = read_fixture(name);
        const auto decoder = decoder_for(name, file);
        ASSERT_EQ(decoder->get_width(0), 300) << name;
        ASSERT_EQ(decoder->get_height(0), 200) << name;
        EXPECT_EQ(decode_rgba_top_first(*decoder), reference_pixels(name)) << name;
    }
}

// Interlaced rows stay in the order the file stores them: all rows of pass
// 1 (every 8th from 0), then pass 2 (every 8th from 4), 3 and 4.
TEST(GifDecoder, keeps_interlaced_rows_in_stored_order)
{
    const Bytes file = read_fixture("interlaced.gif");
    DecompressorGif decoder(file.data(), file.size());
    const Bytes reference = reference_pixels("interlaced.gif");
    const std::size_t row_bytes = 13 * 4;
    Bytes stored_order;
    // With seven rows the passes give 0, then 4, then 2 and 6, then 1, 3 and 5.
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = first; y < 7; y += step)
            stored_order.insert(stored_order.end(), reference.begin() + y * row_bytes,
                                reference.begin() + (y + 1) * row_bytes);
    }
    EXPECT_EQ(decode_rgba_top_first(decoder), stored_order);
}

TEST(GifDecoder, reads_palette_values_above_250_as_255)
{
    const Bytes file = read_fixture("bright.gif");
    DecompressorGif decoder(file.data(), file.size());
    // The second pixel's blue is 250 and stays as it is, which fixes the limit: only values above
    // it are raised.
    EXPECT_EQ(decode_rgba_top_first(decoder), (Bytes{255, 0, 255, 255, 255, 255, 250, 255}));
}

TEST(GifDecoder, has_one_frame_and_converts_its_bottom_row_first)
{
    const Bytes file = read_fixture("rgb87.gif");
    DecompressorGif decoder(file.data(), file.size());
    testing_support::expect_gluck([&] { decoder.reset(0, 1); }, "norv::pictureformat::DecompressorGif::reset",
                                  "Frame is out of range");
    decoder.reset(5, 0);
    // Format 5 takes two bytes a pixel, so the row ends at byte 26 and the two bytes behind it are
    // guards.
    Bytes row(13 * 2 + 2, 0xEE);
    decoder.unpack_scanline(row.data());
    EXPECT_EQ(row[26], 0xEE);
    const Bytes reference = reference_pixels("rgb87.gif");
    // The first row unpacked is the picture's bottom one, which is row 6 of the top-first
    // reference, 312 bytes in.
    const std::uint8_t* bottom_left = reference.data() + 6 * 13 * 4;
    // Packs the reference pixel into 5, 6 and 5 bits, red on top, as format 5 does; the decoder's
    // bytes are then joined low byte first.
    const unsigned word = (bottom_left[0] >> 3) << 11 | (bottom_left[1] >> 2) << 5 | bottom_left[2] >> 3;
    EXPECT_EQ(row[0] | row[1] << 8, word);
}

// Mip chains are whole files one after the other; each frame is its file.
class MipChain : public testing::TestWithParam<const char*> {};

TEST_P(MipChain, gives_each_file_as_a_frame)
{
    const std::string kind = GetParam();
    const Bytes file = read_fixture("chain." + kind);
    const auto decoder = decoder_for("chain." + kind, file);
    ASSERT_EQ(decoder->get_frame_count(), 3);
    for (int level = 0; level < 3; ++level) {
        // The levels are 8 by 4, 4 by 2 and 2 by 1, each half the size of the one before.
        EXPECT_EQ(decoder->get_width(level), 8 >> level);
        EXPECT_EQ(decoder->get_height(level), 4 >> level);
        EXPECT_EQ(decode_rgba_top_first(*decoder, level),
                  reference_pixels("level" + std::to_string(level) + "." + kind));
    }
    // The reported place names the decoder's own class, so it depends on the kind of file.
    const std::string where = kind == "bmp" ? "norv::pictureformat::DecompressorBmp::reset"
                                            : "norv::pictureformat::DecompressorPPM::reset";
    testing_support::expect_gluck([&] { decoder->reset(0, 3); }, where, "frame does not exist");
    testing_support::expect_gluck([&] { decoder->reset(0, -1); }, where, "frame does not exist");
}

INSTANTIATE_TEST_SUITE_P(Files, MipChain, testing::Values("bmp", "ppm"));

// A whole frame of 32-bit rows asked for at once, into rows with a gap
// after each; the gaps must stay as they were.
Bytes whole_frame(Decompressor& decoder)
{
    // Rows that are 13 pixels wide take 52 bytes and start 60 bytes apart, so a decoder that
    // ignored the pitch would write into the gaps.
    constexpr std::size_t gap = 8;
    const int height = decoder.get_height(0);
    const std::size_t row_bytes = static_cast<std::size_t>(decoder.get_width(0)) * 4;
    const std::size_t pitch = row_bytes + gap;
    Bytes frame(pitch * static_cast<std::size_t>(height), 0xAB);
    // Format and frame have to be chosen before rows are asked for. The reset also goes back to
    // the first row, which lets a caller use the same decoder again.
    decoder.reset(0, 0);
    decoder.unpack_scanlines(frame.data(), static_cast<std::ptrdiff_t>(pitch), height);
    Bytes rows;
    for (std::size_t at = 0; at < frame.size(); at += pitch) {
        rows.insert(rows.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                    frame.begin() + static_cast<std::ptrdiff_t>(at + row_bytes));
        // The buffer has a gap behind the last row too, so writing past the end of the frame is
        // noticed as well.
        EXPECT_EQ(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at + row_bytes),
                        frame.begin() + static_cast<std::ptrdiff_t>(at + pitch)),
                  Bytes(gap, 0xAB));
    }
    // The rows come back in the decoder's own order and without gaps, ready to compare with
    // decode_rows.
    return rows;
}

class WholeFrame : public testing::TestWithParam<const char*> {};

// The same rows as pulled one by one, bottom row first, and the same again
// when the frame is asked for a second time.
TEST_P(WholeFrame, gives_the_rows_pulled_one_by_one)
{
    const Bytes file = read_fixture(GetParam());
    const auto by_rows = decoder_for(GetParam(), file);
    const Bytes expected = decode_rows(*by_rows, 0);
    const auto decoder = decoder_for(GetParam(), file);
    EXPECT_EQ(whole_frame(*decoder), expected);
    EXPECT_EQ(whole_frame(*decoder), expected);
    // Going back to single rows after two whole frames shows that neither way of reading leaves
    // anything behind for the other.
    EXPECT_EQ(decode_rows(*decoder, 0), expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, WholeFrame,
                         testing::Values("baseline.jpg", "progressive.jpg", "grey.jpg", "tall.jpg", "rgba.png",
                                         "rgb87.gif"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(JpegDecoder, keeps_the_rows_before_a_cut)
{
    const Bytes file = read_fixture("tall.jpg");
    DecompressorJpeg whole(file.data(), file.size());
    // Half the file still contains the header, so the size is known although the picture data
    // stops early.
    const Bytes cut_file(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    DecompressorJpeg cut(cut_file.data(), cut_file.size());
    ASSERT_EQ(cut.get_width(0), 16);
    ASSERT_EQ(cut.get_height(0), 256);
    const Bytes expected = decode_rgba_top_first(whole);
    const Bytes got = decode_rgba_top_first(cut);
    // The first 64 rows came before the cut; the last row did not.
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 64 * 16 * 4, expected.begin()));
    // Rows the data doesn't reach come out as opaque black, not as leftover memory.
    EXPECT_EQ((Bytes(got.end() - 4, got.end())), (Bytes{0, 0, 0, 255}));
    // Straight into the caller's rows the cut leaves the same picture.
    DecompressorJpeg cut_again(cut_file.data(), cut_file.size());
    // A new decoder takes the whole-frame path on the cut file, while the earlier one supplies the
    // rows one by one.
    EXPECT_EQ(whole_frame(cut_again), decode_rows(cut, 0));
    testing_support::expect_gluck([&] { cut.reset(0, 1); }, "norv::pictureformat::DecompressorJpeg::reset",
                                  "Frame is out of range");
}

TEST(PngDecoder, gives_any_frame_number_the_one_picture)
{
    const Bytes file = read_fixture("rgb.png");
    DecompressorPng decoder(file.data(), file.size());
    // Frame 3 doesn't exist in the file, yet the PNG decoder takes the number and gives its
    // picture, where the GIF and JPEG decoders report a frame out of range.
    EXPECT_EQ(decode_rgba_top_first(decoder, 3), reference_pixels("rgb.png"));
}

} // namespace
} // namespace norv::pictureformat
