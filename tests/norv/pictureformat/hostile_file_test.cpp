// Files cut short, damaged, filled with garbage or claiming huge sizes: no
// decoder reads past the bytes it was given or writes past a row, and none
// takes memory for more picture than the file can hold.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "largest_allocation.h"
#include "picture_fixtures.h"

namespace norv::pictureformat {
namespace {

using testing_support::Bytes;
using testing_support::decoder_for;
using testing_support::read_fixture;

// Asks for every frame whole in 32-bit rows, into a buffer exactly as
// large as the frame; then pulls one more row than every frame has, in
// every format, each into a buffer exactly as large as the row.
void read_everything(Decompressor& decoder)
{
    for (int frame = 0; frame < decoder.get_frame_count(); ++frame) {
        decoder.reset(0, frame);
        const auto frame_row_bytes = static_cast<std::size_t>(decoder.get_width(frame)) * 4;
        const auto whole = std::make_unique<std::uint8_t[]>(frame_row_bytes * decoder.get_height(frame));
        decoder.unpack_scanlines(whole.get(), static_cast<std::ptrdiff_t>(frame_row_bytes), decoder.get_height(frame));
        for (int format = 0; format < format_count; ++format) {
            decoder.reset(format, frame);
            const auto row_bytes = static_cast<std::size_t>(decoder.get_width(frame)) * bytes_per_pixel[format];
            for (int y = 0; y <= decoder.get_height(frame); ++y) {
                const auto row = std::make_unique<std::uint8_t[]>(row_bytes);
                decoder.unpack_scanline(row.get());
            }
        }
    }
}

bool has_picture(const Decompressor& decoder)
{
    return decoder.get_frame_count() > 0 && decoder.get_width(0) > 0 && decoder.get_height(0) > 0;
}

const char* const every_fixture[] = {"rgba.png", "palette_trns.png", "grey.png", "interlaced.png", "sixteen.png",
                                     "baseline.jpg", "progressive.jpg", "grey.jpg", "rgb24.bmp", "argb32.bmp",
                                     "chain.bmp", "p6.ppm", "chain.ppm", "rgb87.gif", "rgb89.gif",
                                     "interlaced.gif", "local_table.gif"};

class CutFile : public testing::TestWithParam<const char*> {};

// Every length short of the whole file, the copy exactly that long.
TEST_P(CutFile, decodes_within_its_bytes_at_every_length)
{
    const Bytes whole = read_fixture(GetParam());
    testing::internal::CaptureStdout();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const auto cut = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
        std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size), cut.get());
        const Bytes file(cut.get(), cut.get() + size);
        const auto decoder = decoder_for(GetParam(), file);
        read_everything(*decoder);
    }
    testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CutFile, testing::ValuesIn(every_fixture),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

class DamagedFile : public testing::TestWithParam<const char*> {};

// The file's own header, then random bytes; and the whole file with bytes
// flipped at random places. Both are decoded as far as they go.
TEST_P(DamagedFile, never_reads_or_writes_out_of_bounds)
{
    const Bytes whole = read_fixture(GetParam());
    std::mt19937 random(7);
    testing::internal::CaptureStdout();
    for (int round = 0; round < 200; ++round) {
        Bytes garbage(whole.begin(), whole.begin() + std::min<std::ptrdiff_t>(16, whole.size()));
        while (garbage.size() < whole.size())
            garbage.push_back(static_cast<std::uint8_t>(random()));
        read_everything(*decoder_for(GetParam(), garbage));

        Bytes flipped = whole;
        for (int i = 0; i < 4; ++i)
            flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        read_everything(*decoder_for(GetParam(), flipped));
    }
    testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedFile, testing::ValuesIn(every_fixture),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A corrupt JPEG ends the decoding, not the process.
TEST(JpegDecoder, survives_a_fatal_libjpeg_error)
{
    Bytes file = read_fixture("baseline.jpg");
    // The frame header's component count (SOF0: FF C0, length, precision,
    // height, width, count).
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 9] = 0;
            break;
        }
    }
    const auto decoder = decoder_for("jpg", file);
    EXPECT_FALSE(has_picture(*decoder));
}

void set_jpeg_size(Bytes& file, unsigned width, unsigned height)
{
    for (std::size_t i = 0; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = static_cast<std::uint8_t>(height >> 8);
            file[i + 6] = static_cast<std::uint8_t>(height);
            file[i + 7] = static_cast<std::uint8_t>(width >> 8);
            file[i + 8] = static_cast<std::uint8_t>(width);
            return;
        }
    }
    ADD_FAILURE() << "no frame header";
}

Bytes gif_with_screen(unsigned width, unsigned height)
{
    Bytes file = read_fixture("rgb87.gif");
    file[6] = static_cast<std::uint8_t>(width);
    file[7] = static_cast<std::uint8_t>(width >> 8);
    file[8] = static_cast<std::uint8_t>(height);
    file[9] = static_cast<std::uint8_t>(height >> 8);
    return file;
}

TEST(HostileSizes, are_refused_before_memory_is_taken)
{
    Bytes huge_jpeg = read_fixture("baseline.jpg");
    set_jpeg_size(huge_jpeg, 65000, 65000);
    Bytes dense_jpeg = read_fixture("baseline.jpg");
    set_jpeg_size(dense_jpeg, 8000, 8000);
    const struct {
        const char* kind;
        Bytes file;
    } files[] = {
        {"png", read_fixture("huge.png")},
        {"png", read_fixture("bomb.png")},
        {"png", read_fixture("palette_bomb.png")},
        {"png", read_fixture("square_palette_bomb.png")},
        {"jpg", huge_jpeg},
        {"jpg", dense_jpeg},
        {"gif", gif_with_screen(65535, 65535)},
        {"gif", gif_with_screen(4096, 4096)},
    };
    // Far below every refused picture (the smallest would take 64 MB), far
    // above what the small files themselves need.
    constexpr std::size_t most_taken = std::size_t(16) << 20;
    testing::internal::CaptureStdout();
    for (const auto& [kind, file] : files) {
        std::unique_ptr<Decompressor> decoder;
        EXPECT_LT(testing_support::largest_allocation_during([&] { decoder = decoder_for(kind, file); }), most_taken)
            << kind;
        EXPECT_FALSE(has_picture(*decoder)) << kind;
    }
    testing::internal::GetCapturedStdout();
}

// A logical screen larger than the image keeps its size; what the image does
// not reach reads as transparent black.
TEST(GifDecoder, leaves_the_screen_beyond_the_image_empty)
{
    const Bytes file = gif_with_screen(20, 9);
    DecompressorGif decoder(file.data(), file.size());
    ASSERT_EQ(decoder.get_width(0), 20);
    ASSERT_EQ(decoder.get_height(0), 9);
    const Bytes rows = testing_support::decode_rows(decoder, 0);
    // The bottom row lies past the 91 pixels the image holds.
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 20 * 4), Bytes(20 * 4, 0));
}

} // namespace
} // namespace norv::pictureformat
