// PVRTC blocks written here with hand-computed results.

#include "norv/pictureformat/decompressor_pvr.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "picture_fixtures.h"

namespace norv::pictureformat {
namespace {

using testing_support::Bytes;
using testing_support::decode_rows;

// Stored in byte 16 of the header to choose the layout. An eight-byte block covers 4 x 4 pixels at
// 4 bpp and 8 x 4 at 2 bpp.
constexpr std::uint8_t four_bpp = 25;
constexpr std::uint8_t two_bpp = 24;

// Low byte first, so 52 is stored as 52, 0, 0, 0. The four bytes must already be in the vector.
void put_word(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A version-2 header followed by the blocks: word 0 modulation, word 1 mode
// flag, colour A and colour B.
Bytes pvr_file(std::uint32_t width, std::uint32_t height, std::uint8_t kind,
               const std::vector<std::pair<std::uint32_t, std::uint32_t>>& blocks)
{
    Bytes file(52 + 8 * blocks.size(), 0);
    put_word(file, 0, 52);
    // The height comes before the width in this header.
    put_word(file, 4, height);
    put_word(file, 8, width);
    file[16] = kind;
    file[44] = 'P';
    file[45] = 'V';
    file[46] = 'R';
    file[47] = '!';
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        put_word(file, 52 + 8 * i, blocks[i].first);
        put_word(file, 56 + 8 * i, blocks[i].second);
    }
    return file;
}

// Opaque colours: A white 0xFFFE (its bit 0 is the mode flag), B white 0xFFFF.
constexpr std::uint32_t white_on_white = 0xFFFFFFFE;
// The low half is colour A, opaque black, and the high half is colour B, opaque white. Bit 0 is
// clear, so tests add | 1 to get mode 1.
constexpr std::uint32_t black_to_white = 0xFFFF8000;
constexpr std::uint32_t black_on_black = 0x80008000;

Bytes rgba(const Bytes& file)
{
    DecompressorPvr decoder(file.data(), file.size());
    return decode_rows(decoder, 1);
}

Bytes repeated(const Bytes& pixel, int count)
{
    Bytes all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), pixel.begin(), pixel.end());
    return all;
}

TEST(PvrDecoder, decodes_uniform_blocks_in_both_modes)
{
    // Eight blocks are what 4 bpp needs for 16 x 8 pixels; 2 bpp needs four of them. With two
    // equal colours the modulation bits make no difference.
    for (const std::uint8_t kind : {four_bpp, two_bpp, std::uint8_t(13)}) {
        const Bytes file = pvr_file(16, 8, kind, std::vector(8, std::pair{0x12345678u, white_on_white}));
        DecompressorPvr decoder(file.data(), file.size());
        EXPECT_EQ(decoder.get_format(), 0);
        EXPECT_EQ(decoder.get_frame_count(), 1);
        EXPECT_EQ(decode_rows(decoder, 1), repeated({255, 255, 255, 255}, 16 * 8)) << int(kind);
    }
}

TEST(PvrDecoder, blends_between_the_colours_by_the_modulation_weight)
{
    // Value 1 everywhere: weight 3 of 8 towards white.
    const Bytes four = pvr_file(8, 8, four_bpp, std::vector(4, std::pair{0x55555555u, black_to_white}));
    // 255 x 3 / 8 is 95.6, cut to 95.
    EXPECT_EQ(rgba(four), repeated({95, 95, 95, 255}, 64));
    // 2 bpp, mode 0: a set bit is value 3, weight 8.
    const Bytes two = pvr_file(16, 8, two_bpp, std::vector(4, std::pair{0xFFFFFFFFu, black_to_white}));
    EXPECT_EQ(rgba(two), repeated({255, 255, 255, 255}, 128));
}

TEST(PvrDecoder, punches_through_value_2_in_4bpp_mode_1)
{
    // 0xA is two pairs of value 2. In mode 1 that means half way between the colours, 127, with
    // alpha 0.
    const Bytes file = pvr_file(8, 8, four_bpp, std::vector(4, std::pair{0xAAAAAAAAu, black_to_white | 1}));
    EXPECT_EQ(rgba(file), repeated({127, 127, 127, 0}, 64));
}

TEST(PvrDecoder, averages_the_neighbours_of_unstored_pixels_in_2bpp_mode_1)
{
    // Stored values 1 (weight 3) everywhere: the others average to (12 + 2) / 4 = 3.
    const Bytes file = pvr_file(16, 8, two_bpp, std::vector(4, std::pair{0x55555555u, black_to_white | 1}));
    // A block stores 16 two-bit values for its 32 pixels, so half the output comes from the
    // averaging; equal weights make it 95 throughout.
    EXPECT_EQ(rgba(file), repeated({95, 95, 95, 255}, 128));
}

TEST(PvrDecoder, finds_blocks_in_morton_order_and_interpolates_between_them)
{
    // 16 x 8 at 4 bpp is a 4 x 2 grid; block (2, 1) is number 5.
    std::vector blocks(8, std::pair{0u, black_on_black});
    // The lowest bit of the block number is y's, the next is x's low bit, then comes the x bit
    // left over: (2, 1) gives 1 + 0 + 4 = 5.
    blocks[5].second = white_on_white;
    const Bytes pixels = rgba(pvr_file(16, 8, four_bpp, blocks));
    const auto red = [&](int x, int y) { return int(pixels[(y * 16 + x) * 4]); };
    EXPECT_EQ(red(10, 6), 255);  // the centre of block (2, 1)
    EXPECT_EQ(red(12, 6), 127);  // half way to block (3, 1)
    EXPECT_EQ(red(2, 2), 0);
    EXPECT_EQ(red(14, 2), 0);
}

TEST(PvrDecoder, decodes_small_pictures_over_two_by_two_blocks)
{
    // One block would cover 4 x 4 pixels, but the decoder wants at least two each way, so the file
    // is 52 + 32 = 84 bytes.
    const Bytes file = pvr_file(4, 4, four_bpp, std::vector(4, std::pair{0u, white_on_white}));
    EXPECT_EQ(rgba(file), repeated({255, 255, 255, 255}, 16));
    // Without all four blocks in the file nothing is decoded.
    const Bytes short_file(file.begin(), file.end() - 1);
    DecompressorPvr decoder(short_file.data(), short_file.size());
    EXPECT_EQ(decoder.get_width(0), 0);
    EXPECT_EQ(decoder.get_height(0), 0);
}

TEST(PvrDecoder, writes_the_requested_format)
{
    const Bytes file = pvr_file(8, 8, four_bpp, std::vector(4, std::pair{0u, white_on_white}));
    DecompressorPvr decoder(file.data(), file.size());
    // Frame 7 is accepted although the picture has one frame. Format 5 takes two bytes a pixel;
    // the 17th byte shows that nothing is written just past the row.
    decoder.reset(5, 7);
    Bytes row(8 * 2 + 1, 0xEE);
    decoder.unpack_scanline(row.data());
    EXPECT_EQ(row, (Bytes{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0xEE}));
}

struct Refused {
    const char* name;
    Bytes file;
};

class PvrRefuses : public testing::TestWithParam<Refused> {};

// A refused file still counts as one frame, of size 0 x 0, and unpack_scanline must leave the
// buffer alone.
TEST_P(PvrRefuses, with_an_empty_picture)
{
    const Bytes& file = GetParam().file;
    DecompressorPvr decoder(file.data(), file.size());
    EXPECT_EQ(decoder.get_width(0), 0);
    EXPECT_EQ(decoder.get_height(0), 0);
    EXPECT_EQ(decoder.get_frame_count(), 1);
    decoder.reset(0, 0);
    Bytes row(4, 0xEE);
    decoder.unpack_scanline(row.data());
    EXPECT_EQ(row, Bytes(4, 0xEE));
}

Bytes with_magic(Bytes file, const char* magic)
{
    std::copy(magic, magic + 4, file.begin() + 44);
    return file;
}

const std::vector white_blocks(64, std::pair{0u, white_on_white});

// 64 blocks are plenty for 8 x 8 pixels, which need four, so just the named field is wrong there.
// 64 x 64 needs 256 blocks and has 64. The huge picture has 2^29 blocks a side, and their product
// becomes 0 in 32 bits. The cut header is one byte short of 52.
INSTANTIATE_TEST_SUITE_P(
    Files, PvrRefuses,
    testing::Values(Refused{"wrong_magic", with_magic(pvr_file(8, 8, four_bpp, white_blocks), "PVR?")},
                    Refused{"format_12", pvr_file(8, 8, 12, white_blocks)},
                    Refused{"not_a_power_of_two", pvr_file(12, 8, four_bpp, white_blocks)},
                    Refused{"huge", pvr_file(1u << 31, 1u << 31, four_bpp, white_blocks)},
                    Refused{"more_blocks_than_the_file", pvr_file(64, 64, four_bpp, white_blocks)},
                    Refused{"header_cut", Bytes(51, 0)}, Refused{"nothing", Bytes{}}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
} // namespace norv::pictureformat
