// Intensity stereo: above the last non-zero band of the right channel, both
// channels are the left one scaled by the right channel's scale factors, read
// as positions. Bands below that, and bands whose position means "none", are
// mid/side when the frame says so, and plain left/right otherwise.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mid_side.h"
#include "norv/noise/mp3/layer3_decoder.h"
#include "tables.h"

namespace norv::noise::mp3 {
namespace {

// MPEG-1 positions 0-6 turn into tan(position x pi / 12) as a left/right ratio.
constexpr int mpeg1_positions = 7;

// Turns one position into the two channel gains. In MPEG-1 they are the sine and cosine divided by
// their sum, so they add up to 1: position 3 gives 0.5 and 0.5, position 6 gives 1 for the left
// and 0 for the right. The position must be below 7 there, because from 7 on the cosine is
// negative.
void factors_for(bool lsf, int position, int scale, float& left, float& right) {
    if (!lsf) {
        const double angle = position * std::numbers::pi / 12;
        const double sum = std::sin(angle) + std::cos(angle);
        left = float(std::sin(angle) / sum);
        right = float(std::cos(angle) / sum);
        return;
    }
    const double step = scale ? std::numbers::sqrt2 / 2 : std::exp2(-0.25);
    left = right = 1.0f;
    // One side is weakened while the other stays at 1: an odd position lowers the left, an even
    // one the right, and 0 leaves both alone. With scale 1 the step is about 0.707, so position 3
    // gives left 0.707^2 = 0.5 and position 4 gives right 0.5.
    if (position % 2) {
        left = float(std::pow(step, (position + 1) / 2));
    } else {
        right = float(std::pow(step, position / 2));
    }
}

} // namespace

// Needs requantised lines in both channels, since it finds where intensity starts by looking for
// zeros in the right one. Lines are rewritten in place, so the search over a range has to come
// before any write to it.
void Layer3Decoder::intensity_stereo(const FrameHeader& header, int granule) {
    const GranuleChannel& info = side_.granules[granule][1];
    const ScaleFactors& right = scale_factors_[1];
    const BandTable& bands = band_tables[rate_row_];
    const bool with_mid_side = header.mode_extension & 2;
    const bool lsf = header.version == 0;
    const int scale = info.scalefac_compress & 1;
    float* left_lines = lines_[0];
    float* right_lines = lines_[1];

    auto plain = [&](int start, int stop) {
        if (with_mid_side) mid_side(left_lines, right_lines, start, stop);
    };
    auto intensity = [&](int start, int stop, int position, int none) {
        // The MPEG-1 test also catches positions above 7, which the comparison with none would let
        // through to factors_for.
        if (position == none || (!lsf && position >= mpeg1_positions)) {
            plain(start, stop);
            return;
        }
        float left = 0.0f;
        float right_factor = 0.0f;
        factors_for(lsf, position, scale, left, right_factor);
        for (int line = start; line < stop; ++line) {
            const float value = left_lines[line];
            left_lines[line] = value * left;
            right_lines[line] = value * right_factor;
        }
    };
    auto all_zero = [&](int start, int stop) {
        return std::all_of(right_lines + start, right_lines + stop, [](float v) { return v == 0.0f; });
    };
    auto long_bands = [&](int band_end) {
        // Ends as the lowest band of the zero run that reaches the top, or as band_end when the
        // top band has content and no band takes intensity.
        int first = band_end;
        while (first > 0 && all_zero(bands.long_bands[first - 1], bands.long_bands[first])) --first;
        for (int band = 0; band < band_end; ++band) {
            const int start = bands.long_bands[band];
            const int stop = bands.long_bands[band + 1];
            if (band < first) {
                plain(start, stop);
            } else {
                // Band 21 takes its position and limit from band 20.
                const int source = std::min(band, 20);
                intensity(start, stop, right.long_bands[source], lsf ? right.long_limits[source] : mpeg1_positions);
            }
        }
    };

    if (!info.short_blocks()) {
        long_bands(22);
        return;
    }
    const int first_short = info.mixed_block ? 3 : 0;
    bool short_part_zero = true;
    // Each window finds its own boundary, so one band can be intensity in one window and plain in
    // another.
    for (int window = 0; window < 3; ++window) {
        int first = 13;
        auto range = [&](int band, int& start, int& stop) {
            const int width = bands.short_bands[band + 1] - bands.short_bands[band];
            start = bands.short_bands[band] * 3 + window * width;
            stop = start + width;
        };
        int start = 0;
        int stop = 0;
        while (first > first_short) {
            range(first - 1, start, stop);
            if (!all_zero(start, stop)) break;
            --first;
        }
        // Content in a single window is enough to keep the long part of a mixed block out of
        // intensity.
        if (first > first_short) short_part_zero = false;
        for (int band = first_short; band < 13; ++band) {
            range(band, start, stop);
            if (band < first) {
                plain(start, stop);
            } else {
                const int source = std::min(band, 11);
                intensity(start, stop, right.short_bands[source][window],
                          lsf ? right.short_limits[source] : mpeg1_positions);
            }
        }
    }
    if (info.mixed_block) {
        // The long part takes intensity only when the short part has none
        // of the right channel left.
        const int long_band_count = header.version == 1 ? 8 : 6;
        if (short_part_zero) {
            long_bands(long_band_count);
        } else {
            plain(0, 36);
        }
    }
}

} // namespace norv::noise::mp3
