// Intensity stereo, which lame never writes: frames built here carry the
// right channel above its last non-zero band as positions, and must decode
// as the same frames with both channels written out.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "mp3_streams.h"

namespace norv::noise::mp3::testing {
namespace {

class BitWriter {
public:
    void put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= std::uint8_t(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    int bits() const { return bits_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int bits_ = 0;
};

// One channel of a granule: lines of -1, 0 or 1 and a scale factor per long
// band, three bits each.
struct Channel {
    std::vector<int> lines = std::vector<int>(576, 0);
    int scale_factors[21] = {};
};

// Table 1 codes for the pairs (0,0), (0,1), (1,0), (1,1).
constexpr std::uint32_t pair_codes[4] = {1, 1, 1, 0};
constexpr int pair_lengths[4] = {1, 3, 2, 3};

BitWriter main_data(const Channel& channel, int& big_values) {
    BitWriter bits;
    for (int factor : channel.scale_factors) bits.put(std::uint32_t(factor), 3);
    const auto last = std::find_if(channel.lines.rbegin(), channel.lines.rend(), [](int v) { return v != 0; });
    big_values = int(channel.lines.rend() - last + 1) / 2;
    for (int pair = 0; pair < big_values; ++pair) {
        const int x = channel.lines[2 * pair];
        const int y = channel.lines[2 * pair + 1];
        const int symbol = std::abs(x) * 2 + std::abs(y);
        bits.put(pair_codes[symbol], pair_lengths[symbol]);
        if (x) bits.put(x < 0, 1);
        if (y) bits.put(y < 0, 1);
    }
    return bits;
}

// A frame of MPEG-1 at 44.1 kHz and 128 kbit/s with two equal granules, or
// of MPEG-2 at 22.05 kHz and 64 kbit/s. scalefac_compress is chosen by the
// caller so that every scale factor takes three bits.
std::vector<char> frame(bool lsf, int mode, int mode_extension, const Channel (&channels)[2],
                        const int (&compress)[2]) {
    BitWriter parts[2];
    int big_values[2] = {};
    for (int c = 0; c < 2; ++c) parts[c] = main_data(channels[c], big_values[c]);

    const int granules = lsf ? 1 : 2;
    BitWriter side;
    side.put(0, lsf ? 8 + 2 : 9 + 3 + 8); // main data begins here; private bits; no shared scale factors
    for (int granule = 0; granule < granules; ++granule) {
        for (int c = 0; c < 2; ++c) {
            side.put(std::uint32_t(parts[c].bits()), 12);
            side.put(std::uint32_t(big_values[c]), 9);
            side.put(180, 8); // global gain
            side.put(std::uint32_t(compress[c]), lsf ? 9 : 4);
            side.put(0, 1); // long blocks
            side.put(1, 5); // table 1 for all three regions
            side.put(1, 5);
            side.put(1, 5);
            side.put(0, 4 + 3 + (lsf ? 2 : 3)); // region counts, [preflag,] scalefac_scale, count1 table
        }
    }
    std::vector<char> bytes = {char(0xFF), char(lsf ? 0xF3 : 0xFB), char(lsf ? 0x80 : 0x90),
                               char(mode << 6 | mode_extension << 4)};
    bytes.insert(bytes.end(), side.bytes().begin(), side.bytes().end());
    // The parts follow each other bit by bit.
    BitWriter data;
    for (int granule = 0; granule < granules; ++granule) {
        for (const BitWriter& part : parts) {
            for (int bit = 0; bit < part.bits(); ++bit) data.put(part.bytes()[bit / 8] >> (7 - bit % 8) & 1, 1);
        }
    }
    bytes.insert(bytes.end(), data.bytes().begin(), data.bytes().end());
    bytes.resize(lsf ? 208 : 417, 0);
    return bytes;
}

std::vector<char> stream_of(const std::vector<char>& one_frame) {
    std::vector<char> stream;
    for (int i = 0; i < 12; ++i) stream.insert(stream.end(), one_frame.begin(), one_frame.end());
    return stream;
}

constexpr int joint_stereo = 1;
constexpr int stereo = 0;
// Long band 8 starts at line 36 at 44.1 kHz, band 6 at 22.05 kHz; the left
// channel reaches line 199.
constexpr int bound = 36;
constexpr int left_end = 200;

int sign_pattern(int line) { return (line * 7 + 3) % 5 == 0 ? 0 : (line * 13) % 3 == 0 ? -1 : 1; }

struct Case {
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
void expect_split(bool lsf, const Case& c, const int (&intensity_compress)[2], const int (&written_compress)[2]) {
    SCOPED_TRACE(c.position);
    const int first_band = lsf ? 6 : 8;
    Channel intensity[2];
    Channel written[2];
    for (int line = 0; line < left_end; ++line) {
        intensity[0].lines[std::size_t(line)] = sign_pattern(line);
        written[0].lines[std::size_t(line)] = line < bound || !c.left_silent ? sign_pattern(line) : 0;
        written[1].lines[std::size_t(line)] =
            line < bound ? -sign_pattern(line + 1) : c.right_silent ? 0 : sign_pattern(line);
    }
    for (int line = 0; line < bound; ++line) intensity[1].lines[std::size_t(line)] = -sign_pattern(line + 1);
    for (int band = first_band; band < 21; ++band) {
        intensity[1].scale_factors[band] = c.position;
        written[0].scale_factors[band] = c.left_factor;
        written[1].scale_factors[band] = c.right_factor;
    }
    const std::vector<std::int16_t> expected = decode(stream_of(frame(lsf, stereo, 0, written, written_compress)));
    const std::vector<std::int16_t> decoded =
        decode(stream_of(frame(lsf, joint_stereo, 1, intensity, intensity_compress)));
    ASSERT_EQ(decoded.size(), expected.size());
    ASSERT_EQ(decoded.size(), 12u * (lsf ? 576 : 1152) * 2);
    int largest = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) largest = std::max(largest, std::abs(decoded[i] - expected[i]));
    EXPECT_LE(largest, 1);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 100);
}

TEST(Mp3IntensityStereoTest, Mpeg1PositionsSplitTheLeftChannelByTheirAngle) {
    // tan(position x pi / 12) is the left/right ratio; 7 means no intensity.
    const Case cases[] = {
        {0, 0, 0, true, false},  // all to the right
        {3, 2, 2, false, false}, // half each
        {6, 0, 0, false, true},  // all to the left
        {7, 0, 0, false, true},  // none: the right channel stays empty
    };
    for (const Case& c : cases) expect_split(false, c, {13, 13}, {13, 13});
}

TEST(Mp3IntensityStereoTest, Mpeg2PositionsLowerOneSideInSteps) {
    // With the intensity scale bit set each step is 1/sqrt(2): odd positions
    // lower the left channel, even ones the right; 7 means no intensity.
    const Case cases[] = {
        {0, 0, 0, false, false},
        {1, 1, 0, false, false},
        {2, 0, 1, false, false},
        {3, 2, 0, false, false},
        {4, 0, 2, false, false},
        {7, 0, 0, false, true},
    };
    // 303: four groups of three-bit factors; 259: the intensity form with
    // three groups of three bits and the scale bit.
    for (const Case& c : cases) expect_split(true, c, {303, 259}, {303, 303});
}

} // namespace
} // namespace norv::noise::mp3::testing
