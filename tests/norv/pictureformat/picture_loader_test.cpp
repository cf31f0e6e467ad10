/*
 * Puts picture files in memory, asks a PictureLoader for a base name without extension, and checks
 * which file it takes and what rows it gives. The creator has to exist first, since the loader's
 * files come through the background loading it sets up. Loading runs on another thread, so each
 * test waits for is_ready before it looks at the picture.
 */
#include "norv/pictureformat/picture_loader.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/pictureformat/decompressor_gif.h"
#include "norv/pictureformat/decompressor_jpeg.h"
#include "norv/resource/recording_source.h"
#include "picture_fixtures.h"

namespace norv::pictureformat {
namespace {

using testing_support::Bytes;
using testing_support::read_fixture;
using testing_support::RecordingSource;

std::string text(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// The engine's background loader over files held in memory.
class Content : public resource::ActiveMultithreaded::Creator {
public:
    // logs::Creator and resource::Creator are virtual bases, so this most derived class has to
    // initialise them. The lambda holds its own copy of the files and does not depend on the
    // constructor's argument.
    explicit Content(RecordingSource::Contents files)
        : logs::Creator(String()), resource::Creator([files] { return std::make_unique<RecordingSource>(files); })
    {
    }
};

// Polls about once a millisecond for at most ten seconds, so a stuck load fails the test instead
// of hanging it. A failed ASSERT leaves just this helper; the calling test still runs on.
void wait_until_ready(PictureLoader& loader)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loader.is_ready() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(loader.is_ready());
}

// Every row of frame 0 in a format, bottom row first, as the loader gives them.
Bytes rows(PictureLoader& loader, int format)
{
    loader.reset(format, 0);
    Bytes all;
    for (int y = 0; y < loader.get_height(0); ++y) {
        Bytes row(static_cast<std::size_t>(loader.get_width(0)) * bytes_per_pixel[format]);
        loader.unpack_scanline(row.data());
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

TEST(PictureLoader, takes_the_only_colour_file)
{
    Content content({{"pics/x.png", text(read_fixture("rgba.png"))}});
    PictureLoader loader(FilesystemString("Pics/X", true));
    wait_until_ready(loader);
    ASSERT_TRUE(loader.is_valid());
    EXPECT_EQ(loader.get_format(), 0);
    EXPECT_EQ(loader.get_frame_count(), 1);
    // The loader gives the bottom row first and the reference the top row, hence the flip in steps
    // of 13 pixels x 4 bytes = 52.
    EXPECT_EQ(testing_support::flip_rows(rows(loader, 1), 13 * 4), testing_support::reference_pixels("rgba.png"));
}

TEST(PictureLoader, prefers_bmp_over_png)
{
    // Three frames, width 8 and format 2 belong to the BMP; the PNG would show one frame, width 13
    // and format 0.
    Content content({{"x.png", text(read_fixture("rgba.png"))}, {"x.bmp", text(read_fixture("chain.bmp"))}});
    PictureLoader loader(FilesystemString("x", true));
    wait_until_ready(loader);
    EXPECT_EQ(loader.get_frame_count(), 3);
    EXPECT_EQ(loader.get_width(0), 8);
    EXPECT_EQ(loader.get_format(), 2);
}

TEST(PictureLoader, takes_alpha_from_the_red_samples_of_the_companion)
{
    Content content({{"x.jpg", text(read_fixture("baseline.jpg"))}, {"x_a.gif", text(read_fixture("alpha_a.gif"))}});
    PictureLoader loader(FilesystemString("x", true));
    wait_until_ready(loader);
    ASSERT_TRUE(loader.is_valid());
    // The companion turns the result into format 0; when it is dropped, the same JPEG gives format
    // 2, as the next test shows.
    EXPECT_EQ(loader.get_format(), 0);

    const Bytes jpeg_file = read_fixture("baseline.jpg");
    DecompressorJpeg colour(jpeg_file.data(), jpeg_file.size());
    const Bytes gif_file = read_fixture("alpha_a.gif");
    DecompressorGif alpha(gif_file.data(), gif_file.size());
    const Bytes colour_rows = testing_support::decode_rows(colour, 1);
    const Bytes alpha_rows = testing_support::decode_rows(alpha, 1);
    Bytes expected = colour_rows;
    // Both row sets are in the four-byte format 1, so offsets match: for the second pixel i is 4,
    // and alpha byte 7 comes from red byte 4.
    for (std::size_t i = 0; i < expected.size(); i += 4)
        expected[i + 3] = alpha_rows[i];
    EXPECT_EQ(rows(loader, 1), expected);
    // The alpha does vary over the picture.
    EXPECT_NE(expected[3], expected[7]);
}

TEST(PictureLoader, drops_an_alpha_picture_of_another_size)
{
    Content content({{"x.jpg", text(read_fixture("baseline.jpg"))}, {"x_a.bmp", text(read_fixture("level0.bmp"))}});
    PictureLoader loader(FilesystemString("x", true));
    wait_until_ready(loader);
    EXPECT_EQ(loader.get_format(), 2);
    const Bytes row = rows(loader, 1);
    EXPECT_EQ(row[3], 255);
}

struct Missing {
    const char* name;
    RecordingSource::Contents files;
};

class PictureLoaderFindsNoPicture : public testing::TestWithParam<Missing> {};

// Not valid, so the texture code refuses the picture with its name.
TEST_P(PictureLoaderFindsNoPicture, and_is_not_valid)
{
    Content content(GetParam().files);
    // Captured before the loader exists, because decoders may print while the load is under way.
    // The text is thrown away; is_valid is what counts.
    testing::internal::CaptureStdout();
    PictureLoader loader(FilesystemString("x", true));
    wait_until_ready(loader);
    EXPECT_FALSE(loader.is_valid());
    testing::internal::GetCapturedStdout();
}

// x_a.png is not among the names the loader asks for, so that case amounts to no file at all. The
// later cases have a known extension but contents their decoder cannot use.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoaderFindsNoPicture,
    testing::Values(Missing{"nothing", {}}, Missing{"only_an_alpha_png", {{"x_a.png", "whatever"}}},
                    Missing{"empty_file", {{"x.png", ""}}},
                    Missing{"png_that_is_not", {{"x.png", "not a png at all"}}},
                    Missing{"jpeg_that_is_not", {{"x.jpg", "not a jpeg at all"}}},
                    Missing{"gif_that_is_not", {{"x.gif", "GIF99a........"}}},
                    Missing{"pvr_that_is_not", {{"x.pvr", std::string(60, 'P')}}},
                    Missing{"bmp_cut_short", {{"x.bmp", "BM"}}}),
    [](const testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

TEST(PictureLoader, passes_on_a_frame_out_of_range)
{
    // Frame 1 is the first index past the JPEG's single frame. The error names
    // DecompressorJpeg::reset, so the loader leaves the range check to the decoder.
    Content content({{"x.jpg", text(read_fixture("baseline.jpg"))}});
    PictureLoader loader(FilesystemString("x", true));
    wait_until_ready(loader);
    testing_support::expect_gluck([&] { loader.reset(0, 1); }, "norv::pictureformat::DecompressorJpeg::reset",
                                  "Frame is out of range");
}

TEST(PictureLoader, asks_for_the_nine_candidate_files_in_order)
{
    // Declared before the creator and so destroyed after it: the Forwarding objects refer to this
    // source, which lets the test read asked() later.
    RecordingSource source;
    class Forwarded : public resource::ActiveMultithreaded::Creator {
    public:
        explicit Forwarded(resource::Source& source)
            : logs::Creator(String()),
              resource::Creator([&source] { return std::make_unique<testing_support::Forwarding>(source); })
        {
        }
    } creator(source);
    PictureLoader loader(FilesystemString("D/Y", true));
    wait_until_ready(loader);
    // BMP, PPM and GIF are asked together with an _a companion; JPEG, PNG and PVR are asked
    // without one.
    EXPECT_THAT(source.asked(), testing::ElementsAre("d/y.bmp", "d/y_a.bmp", "d/y.ppm", "d/y_a.ppm", "d/y.jpg",
                                                     "d/y.gif", "d/y_a.gif", "d/y.png", "d/y.pvr"));
}

} // namespace
} // namespace norv::pictureformat
