#pragma once
// The standard's fixed numbers that are not Huffman codes: bit rates,
// sampling frequencies, scale-factor bands and lengths, pre-emphasis, the
// anti-alias coefficients and the synthesis window.

#include <cstdint>

namespace norv::noise::mp3 {

// Bit rates in kbit/s by version (0 MPEG-2, 1 MPEG-1) and bit-rate index;
// index 0 (free format) and 15 are not usable.
extern const int layer3_bit_rates[2][16];
// Sampling frequencies by version and sample-rate index.
extern const int sample_rates[2][3];

// Band boundaries in lines, by sample-rate row (version x 3 + index).
struct BandTable {
    std::int16_t long_bands[23];  // 22 bands over 576 lines
    std::int16_t short_bands[14]; // 13 bands over 192 lines, per window
};
extern const BandTable band_tables[6];

extern const std::uint8_t pretab[22];
// MPEG-1 scale-factor lengths by scalefac_compress.
extern const std::uint8_t slen_table[2][16];
// MPEG-2 scale-factor counts by table (0-5), block kind (long, short,
// mixed) and group.
extern const std::uint8_t lsf_band_counts[6][3][4];

extern const std::int32_t synthesis_window_half[257];

} // namespace norv::noise::mp3
