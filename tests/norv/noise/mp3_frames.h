#pragma once
// Layer III frames built bit by bit, for the paths lame never writes: every
// granule of a frame is the same, all lines are -1, 0 or 1 coded with table
// 1, and the main data begins in the frame itself.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace norv::noise::mp3::testing {

class BitWriter {
public:
    void put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= std::uint8_t(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    void append(const BitWriter& other) {
        for (int bit = 0; bit < other.bits_; ++bit) put(other.bytes_[std::size_t(bit / 8)] >> (7 - bit % 8) & 1, 1);
    }
    int bits() const { return bits_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int bits_ = 0;
};

struct BuiltChannel {
    std::vector<int> lines = std::vector<int>(576, 0);
    // Values and widths in stream order; the widths must be what
    // scalefac_compress gives.
    std::vector<std::pair<std::uint32_t, int>> scale_factors;
    int scalefac_compress = 0;
    int block_type = 0; // window switching for any other
    bool mixed_block = false;
};

inline BitWriter main_data(const BuiltChannel& channel, int& big_values) {
    // Table 1 codes for the pairs (0,0), (0,1), (1,0), (1,1).
    constexpr std::uint32_t codes[4] = {1, 1, 1, 0};
    constexpr int lengths[4] = {1, 3, 2, 3};
    BitWriter bits;
    for (const auto& [value, width] : channel.scale_factors) bits.put(value, width);
    const auto last = std::find_if(channel.lines.rbegin(), channel.lines.rend(), [](int v) { return v != 0; });
    big_values = int(channel.lines.rend() - last + 1) / 2;
    for (int pair = 0; pair < big_values; ++pair) {
        const int x = channel.lines[std::size_t(2 * pair)];
        const int y = channel.lines[std::size_t(2 * pair + 1)];
        const int symbol = std::abs(x) * 2 + std::abs(y);
        bits.put(codes[symbol], lengths[symbol]);
        if (x) bits.put(x < 0, 1);
        if (y) bits.put(y < 0, 1);
    }
    return bits;
}

// A stereo frame of MPEG-1 at 44.1 kHz and 128 kbit/s, or of MPEG-2 at
// 22.05 kHz and 64 kbit/s.
inline std::vector<char> build_frame(bool lsf, int mode, int mode_extension, const BuiltChannel (&channels)[2]) {
    BitWriter parts[2];
    int big_values[2] = {};
    for (int c = 0; c < 2; ++c) parts[c] = main_data(channels[c], big_values[c]);

    const int granules = lsf ? 1 : 2;
    BitWriter side;
    side.put(0, lsf ? 8 + 2 : 9 + 3 + 8); // main data begins here; private bits; no shared scale factors
    for (int granule = 0; granule < granules; ++granule) {
        for (int c = 0; c < 2; ++c) {
            const BuiltChannel& channel = channels[c];
            side.put(std::uint32_t(parts[c].bits()), 12);
            side.put(std::uint32_t(big_values[c]), 9);
            side.put(180, 8); // global gain
            side.put(std::uint32_t(channel.scalefac_compress), lsf ? 9 : 4);
            side.put(channel.block_type != 0, 1);
            if (channel.block_type != 0) {
                side.put(std::uint32_t(channel.block_type), 2);
                side.put(channel.mixed_block, 1);
                side.put(1, 5); // table 1 for both regions
                side.put(1, 5);
                side.put(0, 9); // subblock gains
            } else {
                side.put(1, 5); // table 1 for all three regions
                side.put(1, 5);
                side.put(1, 5);
                side.put(0, 4 + 3); // region counts
            }
            side.put(0, lsf ? 2 : 3); // [preflag,] scalefac_scale, count1 table
        }
    }
    std::vector<char> bytes = {char(0xFF), char(lsf ? 0xF3 : 0xFB), char(lsf ? 0x80 : 0x90),
                               char(mode << 6 | mode_extension << 4)};
    bytes.insert(bytes.end(), side.bytes().begin(), side.bytes().end());
    BitWriter data;
    for (int granule = 0; granule < granules; ++granule) {
        for (const BitWriter& part : parts) data.append(part);
    }
    bytes.insert(bytes.end(), data.bytes().begin(), data.bytes().end());
    bytes.resize(lsf ? 208 : 417, 0);
    return bytes;
}

inline std::vector<char> stream_of(const std::vector<char>& frame) {
    std::vector<char> stream;
    for (int i = 0; i < 12; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    return stream;
}

// Signs and zeros that look like nothing in particular.
inline int sign_pattern(int line) { return (line * 7 + 3) % 5 == 0 ? 0 : (line * 13) % 3 == 0 ? -1 : 1; }

inline int largest_difference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

} // namespace norv::noise::mp3::testing
