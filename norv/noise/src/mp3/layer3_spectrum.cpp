// Huffman decoding, requantisation and stereo processing of one granule.

#include <algorithm>
#include <cmath>

#include "bit_reader.h"
#include "huffman.h"
#include "mid_side.h"
#include "norv/noise/mp3/layer3_decoder.h"
#include "tables.h"

namespace norv::noise::mp3 {
namespace {

// |value|^(4/3) for every value the Huffman data can give: 15 plus 13 linbits.
constexpr int largest_value = 15 + 8191;

// The table is filled on the first call and shared afterwards; valid indices are 0 to
// largest_value, so callers pass magnitudes without their sign.
const float* powers_four_thirds() {
    static const auto table = [] {
        static float values[largest_value + 1];
        for (int i = 0; i <= largest_value; ++i) values[i] = float(std::pow(double(i), 4.0 / 3.0));
        return values;
    }();
    return table;
}

// 2^(quarters / 4).
float gain(int quarters) { return float(std::exp2(quarters * 0.25)); }

// A zero has no sign bit in the stream. The short circuit matters: reading a bit for zero would
// shift everything decoded after it.
int signed_value(BitReader& bits, int magnitude) { return magnitude && bits.read_bit() ? -magnitude : magnitude; }

} // namespace

// Fills all 576 values of the channel: pairs in up to three regions, then quadruples of small
// values until the bit position reaches end, then zeros. It leaves in nonzero_ the line from which
// everything is zero, which requantize and stereo use as their limit.
void Layer3Decoder::read_huffman(BitReader& bits, const GranuleChannel& info, int end, int channel) {
    int* values = values_[channel];
    const int big_end = info.big_values * 2;
    const int region_ends[3] = {std::min(info.region1_start, big_end), std::min(info.region2_start, big_end), big_end};
    int line = 0;
    for (int region = 0; region < 3; ++region) {
        const PairTable& pair = pair_table(info.table_select[region]);
        // Keeps the region from ending before the current line, so the fill below never gets a
        // reversed range.
        const int region_end = std::max(region_ends[region], line);
        // An empty table stands for a region of zeros that takes no bits from the stream.
        if (pair.table->empty()) {
            std::fill(values + line, values + region_end, 0);
            line = region_end;
            continue;
        }
        for (; line < region_end; line += 2) {
            const int symbol = pair.table->decode(bits);
            int x = symbol >> 4;
            int y = symbol & 15;
            // The order of reads is fixed: extra bits of x, sign of x, extra bits of y, sign of y.
            // Only 15 is extended, so 15 with extra bits worth 5 becomes 20.
            if (pair.linbits && x == 15) x += bits.read(pair.linbits);
            values[line] = signed_value(bits, x);
            if (pair.linbits && y == 15) y += bits.read(pair.linbits);
            values[line + 1] = signed_value(bits, y);
        }
    }
    const HuffmanTable& quads = quad_table(info.count1_table);
    while (line + 4 <= 576 && bits.position() < end) {
        const int symbol = quads.decode(bits);
        int quad[4];
        // The top of the four bits belongs to the lowest line: symbol 10, binary 1010, gives
        // magnitudes 1, 0, 1, 0.
        for (int i = 0; i < 4; ++i) quad[i] = signed_value(bits, (symbol >> (3 - i)) & 1);
        // A quadruple that runs past the channel's bits is not part of it.
        if (bits.position() > end) break;
        std::copy(quad, quad + 4, values + line);
        line += 4;
    }
    std::fill(values + line, values + 576, 0);
    nonzero_[channel] = line;
}

// Each line becomes sign x |value|^(4/3) x 2^(quarters / 4), with the quarters summed from the
// gains and scale factors. With global_gain 210, scale factor 2 and shift 2 they are -4, a factor
// of 0.5, so -8 becomes -16 x 0.5 = -8. Needs the values and nonzero_ from read_huffman.
void Layer3Decoder::requantize(const GranuleChannel& info, int channel) {
    const float* powers = powers_four_thirds();
    const int* values = values_[channel];
    float* lines = lines_[channel];
    const ScaleFactors& factors = scale_factors_[channel];
    const BandTable& bands = band_tables[rate_row_];
    const int limit = nonzero_[channel];
    const int shift = info.scalefac_scale ? 4 : 2;
    const int base = info.global_gain - 210;
    auto scale = [&](int line, float factor) {
        const int value = values[line];
        const float magnitude = powers[value < 0 ? -value : value] * factor;
        lines[line] = value < 0 ? -magnitude : magnitude;
    };

    // Long bands: all of a long block, the first two subbands of a mixed one.
    int long_end = 576;
    int first_short = 0;
    if (info.short_blocks()) {
        long_end = info.mixed_block ? 36 : 0;
        first_short = info.mixed_block ? 3 : 0;
    }
    for (int band = 0; band < 22 && bands.long_bands[band] < std::min(long_end, limit); ++band) {
        const int boost = info.preflag ? pretab[band] : 0;
        const float factor = gain(base - shift * (factors.long_bands[band] + boost));
        const int stop = std::min<int>(bands.long_bands[band + 1], limit);
        for (int line = bands.long_bands[band]; line < stop; ++line) scale(line, factor);
    }
    if (long_end < 576) {
        for (int band = first_short; band < 13; ++band) {
            const int width = bands.short_bands[band + 1] - bands.short_bands[band];
            for (int window = 0; window < 3; ++window) {
                const int start = bands.short_bands[band] * 3 + window * width;
                // Later windows of the band start higher still, so they lie past the limit too.
                if (start >= limit) break;
                // One step of subblock_gain is 8 quarters, which divides that window by 4.
                const float factor = gain(base - 8 * info.subblock_gain[window] -
                                          shift * factors.short_bands[band][window]);
                const int stop = std::min(start + width, limit);
                for (int line = start; line < stop; ++line) scale(line, factor);
            }
        }
    }
    // The lines still hold the previous contents up here; intensity_stereo and mid_side count on
    // zeros past the channel's own end.
    std::fill(lines + limit, lines + 576, 0.0f);
}

// Runs after both channels are requantised, since either method mixes their lines. The larger
// limit is needed because mid/side spreads content of one channel into both.
void Layer3Decoder::stereo(const FrameHeader& header, int granule) {
    const int limit = std::max(nonzero_[0], nonzero_[1]);
    if (header.mode_extension & 1) {
        intensity_stereo(header, granule);
    } else if (header.mode_extension & 2) {
        mid_side(lines_[0], lines_[1], 0, limit);
    }
    // Intensity stereo fills the right channel up to the left one's end.
    nonzero_[0] = nonzero_[1] = limit;
}

} // namespace norv::noise::mp3
