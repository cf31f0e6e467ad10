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

// An MPEG-1 44.1 kHz 128 kbit/s frame whose two granules are the same.
std::vector<char> frame(int mode, int mode_extension, const Channel (&channels)[2]) {
    BitWriter parts[2];
    int big_values[2] = {};
    for (int c = 0; c < 2; ++c) parts[c] = main_data(channels[c], big_values[c]);

    BitWriter side;
    side.put(0, 9 + 3 + 8); // main data begins here; private bits; no shared scale factors
    for (int granule = 0; granule < 2; ++granule) {
        for (int c = 0; c < 2; ++c) {
            side.put(std::uint32_t(parts[c].bits()), 12);
            side.put(std::uint32_t(big_values[c]), 9);
            side.put(180, 8);     // global gain
            side.put(13, 4);      // three bits for every scale factor
            side.put(0, 1);       // long blocks
            side.put(1, 5);       // table 1 for all three regions
            side.put(1, 5);
            side.put(1, 5);
            side.put(0, 4 + 3 + 3); // region counts, preflag, scalefac_scale, count1 table
        }
    }
    std::vector<char> bytes = {char(0xFF), char(0xFB), char(0x90), char(mode << 6 | mode_extension << 4)};
    bytes.insert(bytes.end(), side.bytes().begin(), side.bytes().end());
    // The parts follow each other bit by bit.
    BitWriter data;
    for (int granule = 0; granule < 2; ++granule) {
        for (int c = 0; c < 2; ++c) {
            const auto& part = parts[c];
            for (int bit = 0; bit < part.bits(); ++bit) data.put(part.bytes()[bit / 8] >> (7 - bit % 8) & 1, 1);
        }
    }
    bytes.insert(bytes.end(), data.bytes().begin(), data.bytes().end());
    bytes.resize(417, 0);
    return bytes;
}

std::vector<char> stream_of(const std::vector<char>& one_frame) {
    std::vector<char> stream;
    for (int i = 0; i < 12; ++i) stream.insert(stream.end(), one_frame.begin(), one_frame.end());
    return stream;
}

constexpr int joint_stereo = 1;
constexpr int stereo = 0;
// Long band 8 starts at line 36 at 44.1 kHz; the left channel reaches line 199.
constexpr int bound = 36;
constexpr int left_end = 200;

int sign_pattern(int line) { return (line * 7 + 3) % 5 == 0 ? 0 : (line * 13) % 3 == 0 ? -1 : 1; }

TEST(Mp3IntensityStereoTest, PositionsSplitTheLeftChannelAsWrittenOut) {
    const struct {
        int position;
        int left_factor;  // as a scale factor of the written-out left channel (0.5 each)
        int right_factor;
        bool left_silent;
        bool right_silent;
    } cases[] = {
        {0, 0, 0, true, false},  // all to the right
        {3, 2, 2, false, false}, // half each: tan(pi/4) = 1
        {6, 0, 0, false, true},  // all to the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Channel intensity[2];
        Channel written[2];
        for (int line = 0; line < left_end; ++line) {
            intensity[0].lines[std::size_t(line)] = sign_pattern(line);
            written[0].lines[std::size_t(line)] = line < bound || !c.left_silent ? sign_pattern(line) : 0;
            written[1].lines[std::size_t(line)] =
                line < bound ? -sign_pattern(line + 1) : c.right_silent ? 0 : sign_pattern(line);
        }
        for (int line = 0; line < bound; ++line) intensity[1].lines[std::size_t(line)] = -sign_pattern(line + 1);
        for (int band = 8; band < 21; ++band) {
            intensity[1].scale_factors[band] = c.position;
            written[0].scale_factors[band] = c.left_factor;
            written[1].scale_factors[band] = c.right_factor;
        }
        const std::vector<std::int16_t> expected = decode(stream_of(frame(stereo, 0, written)));
        const std::vector<std::int16_t> decoded = decode(stream_of(frame(joint_stereo, 1, intensity)));
        ASSERT_EQ(decoded.size(), expected.size());
        ASSERT_EQ(decoded.size(), 12u * 1152 * 2);
        int largest = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) largest = std::max(largest, std::abs(decoded[i] - expected[i]));
        EXPECT_LE(largest, 1);
        EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 100);
    }
}

} // namespace
} // namespace norv::noise::mp3::testing
