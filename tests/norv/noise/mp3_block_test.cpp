// Mixed blocks, which lame never writes: their long part must decode as a
// long block and their short part as short blocks, scale factors included.

#include <gtest/gtest.h>

#include "mp3_frames.h"
#include "mp3_streams.h"

namespace norv::noise::mp3::testing {
namespace {

constexpr int stereo = 0;
constexpr int short_blocks = 2;

std::vector<std::int16_t> decode_frames(const BuiltChannel& channel) {
    const BuiltChannel channels[2] = {channel, channel};
    return decode(stream_of(build_frame(false, stereo, 0, channels)));
}

void expect_same_output(const BuiltChannel& mixed, const BuiltChannel& other) {
    const std::vector<std::int16_t> expected = decode_frames(other);
    const std::vector<std::int16_t> decoded = decode_frames(mixed);
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_LE(largest_difference(decoded, expected), 1);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 100);
}

TEST(Mp3MixedBlockTest, TheLongPartDecodesAsALongBlock) {
    // Lines below 28 stay clear of the butterflies between subbands 1 and 2,
    // which only the long block has.
    BuiltChannel mixed;
    mixed.block_type = short_blocks;
    mixed.mixed_block = true;
    for (int line = 0; line < 28; ++line) mixed.lines[std::size_t(line)] = sign_pattern(line);
    BuiltChannel long_block;
    long_block.lines = mixed.lines;
    expect_same_output(mixed, long_block);
}

TEST(Mp3MixedBlockTest, TheShortPartDecodesAsShortBlocksWithItsScaleFactors) {
    // scalefac_compress 13 gives every scale factor three bits. The mixed
    // block has long factors for bands 0-7 and short ones from band 3 on; the
    // short block short ones from band 0. Lines below 36 are zero in both.
    BuiltChannel mixed;
    mixed.block_type = short_blocks;
    mixed.mixed_block = true;
    mixed.scalefac_compress = 13;
    BuiltChannel short_block = mixed;
    short_block.mixed_block = false;
    for (int band = 0; band < 8; ++band) mixed.scale_factors.push_back({5u, 3});
    for (int band = 0; band < 12; ++band) {
        for (int window = 0; window < 3; ++window) {
            const auto factor = std::uint32_t(band < 3 ? 6 : (band + window) % 4);
            if (band >= 3) mixed.scale_factors.push_back({factor, 3});
            short_block.scale_factors.push_back({factor, 3});
        }
    }
    for (int line = 36; line < 300; ++line) mixed.lines[std::size_t(line)] = sign_pattern(line);
    short_block.lines = mixed.lines;
    expect_same_output(mixed, short_block);
}

} // namespace
} // namespace norv::noise::mp3::testing
