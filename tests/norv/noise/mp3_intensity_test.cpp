// Intensity stereo, which lame never writes: frames built here carry the
// right channel above its last non-zero band as positions, and must decode
// as the same frames with both channels written out.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "mp3_frames.h"
#include "mp3_streams.h"

namespace norv::noise::mp3::testing {
namespace {

constexpr int mode_joint_stereo = 1;
constexpr int mode_stereo = 0;
// Long band 8 starts at line 36 at 44.1 kHz, band 6 at 22.05 kHz; the left
// channel reaches line 199.
constexpr int bound = 36;
constexpr int left_end = 200;

struct IntensityCase {
    int position;
    // What the position does, as scale factors of the written-out channels
    // (each step halves the square of the level) or silence.
    int left_factor;
    int right_factor;
    bool left_silent;
    bool right_silent;
};

// Decodes frames whose right channel above line 36 is the left one at an
// intensity position, and the same frames written out as left and right.
void expect_split(bool lsf, const IntensityCase& c, const int (&intensity_compress)[2], const int (&written_compress)[2]) {
    SCOPED_TRACE(c.position);
    const int first_band = lsf ? 6 : 8;
    BuiltChannel intensity[2];
    BuiltChannel written[2];
    for (int line = 0; line < left_end; ++line) {
        intensity[0].lines[std::size_t(line)] = sign_pattern(line);
        written[0].lines[std::size_t(line)] = line < bound || !c.left_silent ? sign_pattern(line) : 0;
        written[1].lines[std::size_t(line)] =
            line < bound ? -sign_pattern(line + 1) : c.right_silent ? 0 : sign_pattern(line);
    }
    for (int line = 0; line < bound; ++line) intensity[1].lines[std::size_t(line)] = -sign_pattern(line + 1);
    for (int band = 0; band < 21; ++band) {
        const bool upper = band >= first_band;
        intensity[0].scale_factors.push_back({0u, 3});
        intensity[1].scale_factors.push_back({std::uint32_t(upper ? c.position : 0), 3});
        written[0].scale_factors.push_back({std::uint32_t(upper ? c.left_factor : 0), 3});
        written[1].scale_factors.push_back({std::uint32_t(upper ? c.right_factor : 0), 3});
    }
    for (int channel = 0; channel < 2; ++channel) {
        intensity[channel].scalefac_compress = intensity_compress[channel];
        written[channel].scalefac_compress = written_compress[channel];
    }
    const std::vector<std::int16_t> expected = decode(stream_of(build_frame(lsf, mode_stereo, 0, written)));
    const std::vector<std::int16_t> decoded = decode(stream_of(build_frame(lsf, mode_joint_stereo, 1, intensity)));
    ASSERT_EQ(decoded.size(), expected.size());
    ASSERT_EQ(decoded.size(), 12u * (lsf ? 576 : 1152) * 2);
    EXPECT_LE(largest_difference(decoded, expected), 1);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 100);
}

TEST(Mp3IntensityStereoTest, Mpeg1PositionsSplitTheLeftChannelByTheirAngle) {
    // tan(position x pi / 12) is the left/right ratio; 7 means no intensity.
    const IntensityCase cases[] = {
        {0, 0, 0, true, false},  // all to the right
        {3, 2, 2, false, false}, // half each
        {6, 0, 0, false, true},  // all to the left
        {7, 0, 0, false, true},  // none: the right channel stays empty
    };
    for (const IntensityCase& c : cases) expect_split(false, c, {13, 13}, {13, 13});
}

TEST(Mp3IntensityStereoTest, Mpeg2PositionsLowerOneSideInSteps) {
    // With the intensity scale bit set each step is 1/sqrt(2): odd positions
    // lower the left channel, even ones the right; 7 means no intensity.
    const IntensityCase cases[] = {
        {0, 0, 0, false, false},
        {1, 1, 0, false, false},
        {2, 0, 1, false, false},
        {3, 2, 0, false, false},
        {4, 0, 2, false, false},
        {7, 0, 0, false, true},
    };
    // 303: four groups of three-bit factors; 259: the intensity form with
    // three groups of three bits and the scale bit.
    for (const IntensityCase& c : cases) expect_split(true, c, {303, 259}, {303, 303});
}

} // namespace
} // namespace norv::noise::mp3::testing
