// The hybrid filter bank of one granule and channel: reorder of short
// blocks, anti-alias butterflies, IMDCT with overlap-add and frequency
// inversion, giving 18 time slots of 32 subband samples.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "norv/noise/mp3/layer3_decoder.h"
#include "tables.h"

namespace norv::noise::mp3 {
namespace {

struct HybridTables {
    float alias_cs[8], alias_ca[8];
    float windows[4][36]; // by block type; short blocks use windows[2][0..11]
    // The 36-point IMDCT has only 18 distinct outputs: 0-8 and 18-26. Rows
    // are padded to 20 so that they run in whole vector registers.
    float long_cosines[18][20] = {}; // input, output
    float short_cosines[6][12];

    HybridTables() {
        constexpr double coefficients[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            // Dividing by the root makes cs² + ca² = 1, so a butterfly is a plain rotation. For
            // -0.6 the pair is about 0.857 and -0.514.
            const double root = std::sqrt(1.0 + coefficients[i] * coefficients[i]);
            alias_cs[i] = float(1.0 / root);
            alias_ca[i] = float(coefficients[i] / root);
        }
        const double pi = std::numbers::pi;
        for (int i = 0; i < 36; ++i) {
            const double long_window = std::sin(pi / 36 * (i + 0.5));
            windows[0][i] = float(long_window);
            // Type 1 leads from long to short blocks: a long rise, a flat top, a short fall, then
            // zeros. Type 3 below is its mirror image.
            windows[1][i] = float(i < 18   ? long_window
                                  : i < 24 ? 1.0
                                  : i < 30 ? std::sin(pi / 12 * (i - 18 + 0.5))
                                           : 0.0);
            windows[3][i] = float(i < 6    ? 0.0
                                  : i < 12 ? std::sin(pi / 12 * (i - 6 + 0.5))
                                  : i < 18 ? 1.0
                                           : long_window);
            windows[2][i] = i < 12 ? float(std::sin(pi / 12 * (i + 0.5))) : 0.0f;
        }
        for (int k = 0; k < 18; ++k) {
            for (int j = 0; j < 18; ++j) {
                // Columns 0 to 8 hold outputs 0 to 8, and 9 to 17 hold outputs 18 to 26. The two
                // padding columns stay zero and add nothing to the sums.
                const int i = j < 9 ? j : j + 9;
                long_cosines[k][j] = float(std::cos(pi / 72 * (2 * i + 19) * (2 * k + 1)));
            }
        }
        for (int k = 0; k < 6; ++k) {
            for (int i = 0; i < 12; ++i) short_cosines[k][i] = float(std::cos(pi / 24 * (2 * i + 7) * (2 * k + 1)));
        }
    }
};

const HybridTables& hybrid_tables() {
    static const HybridTables tables;
    return tables;
}

// 36 windowed outputs of one long block.
void long_imdct(const float* in, const float* window, float* out, const HybridTables& t) {
    float half[20] = {};
    for (int k = 0; k < 18; ++k) {
        const float value = in[k];
        for (int j = 0; j < 20; ++j) half[j] += value * t.long_cosines[k][j];
    }
    // The cosines' symmetry supplies the other 18 outputs: 17 - j is the negative of j, and 35 - j
    // equals 18 + j. The window is not symmetric for types 1 and 3, so it is applied after
    // mirroring.
    for (int j = 0; j < 9; ++j) {
        out[j] = half[j] * window[j];
        out[17 - j] = -half[j] * window[17 - j];
        out[18 + j] = half[9 + j] * window[18 + j];
        out[35 - j] = half[9 + j] * window[35 - j];
    }
}

// Three short blocks, interleaved by window in the input, overlapped into
// the 36 outputs at 6, 12 and 18.
void short_imdct(const float* in, float* out, const HybridTables& t) {
    // The three windows reach outputs 6 to 29, so the six at either end stay zero.
    std::fill(out, out + 36, 0.0f);
    for (int window = 0; window < 3; ++window) {
        float block[12] = {};
        for (int k = 0; k < 6; ++k) {
            const float value = in[3 * k + window];
            for (int i = 0; i < 12; ++i) block[i] += value * t.short_cosines[k][i];
        }
        // Adds rather than assigns because neighbouring windows share six outputs: window 0 covers
        // 6 to 17 and window 1 covers 12 to 23.
        for (int i = 0; i < 12; ++i) out[6 + 6 * window + i] += block[i] * t.windows[2][i];
    }
}

} // namespace

// Turns lines_ of one channel into subbands_, changing lines_ in place. Each call also replaces
// the channel's overlap, so it must run exactly once per granule and channel, in order.
void Layer3Decoder::hybrid(const GranuleChannel& info, int channel) {
    const HybridTables& t = hybrid_tables();
    float* lines = lines_[channel];
    const bool short_blocks = info.short_blocks();

    if (short_blocks) {
        const auto& bands = band_tables[rate_row_].short_bands;
        float reordered[576];
        // In a mixed block the bands below 3 hold long-block lines, which are already in frequency
        // order.
        for (int band = info.mixed_block ? 3 : 0; band < 13; ++band) {
            const int width = bands[band + 1] - bands[band];
            const int start = bands[band] * 3;
            for (int window = 0; window < 3; ++window) {
                // Lines arrive window after window and leave interleaved, as short_imdct()
                // expects. With width 4, the first line of window 1 moves from start + 4 to start
                // + 1.
                for (int i = 0; i < width; ++i) reordered[start + 3 * i + window] = lines[start + window * width + i];
            }
            std::copy(reordered + start, reordered + start + 3 * width, lines + start);
        }
    }

    // Butterflies between neighbouring subbands, not between short blocks.
    const int alias_subbands = !short_blocks ? 32 : info.mixed_block ? 2 : 0;
    // The limit 2 of a mixed block treats just the boundary between its two long subbands; 0 skips
    // the loop.
    for (int subband = 1; subband < alias_subbands; ++subband) {
        float* upper = lines + 18 * subband;
        for (int i = 0; i < 8; ++i) {
            // Both values are read before either is written, as each result needs the two old
            // ones.
            const float low = upper[-1 - i];
            const float high = upper[i];
            upper[-1 - i] = low * t.alias_cs[i] - high * t.alias_ca[i];
            upper[i] = high * t.alias_cs[i] + low * t.alias_ca[i];
        }
    }

    for (int subband = 0; subband < 32; ++subband) {
        const float* in = lines + 18 * subband;
        float* overlap = overlap_[channel][subband];
        float out[36];
        // Zero input gives zero output, so the transform is saved. The steps below still run,
        // because the previous granule's tail must be played and then cleared.
        if (std::all_of(in, in + 18, [](float v) { return v == 0.0f; })) {
            std::fill(out, out + 36, 0.0f);
        } else if (short_blocks && !(info.mixed_block && subband < 2)) {
            short_imdct(in, out, t);
        } else {
            // The long subbands of a mixed block take the normal window; windows[2] holds just 12
            // usable values.
            const int type = short_blocks ? 0 : info.block_type;
            long_imdct(in, t.windows[type], out, t);
        }
        // Frequency inversion: odd slots of odd subbands change sign.
        const float odd_sign = subband % 2 ? -1.0f : 1.0f;
        for (int i = 0; i < 18; i += 2) {
            subbands_[i][subband] = out[i] + overlap[i];
            subbands_[i + 1][subband] = (out[i + 1] + overlap[i + 1]) * odd_sign;
        }
        // The second half waits for the next granule. It may replace the old tail only now that
        // the loop above has added it.
        std::copy(out + 18, out + 36, overlap);
    }
}

} // namespace norv::noise::mp3
