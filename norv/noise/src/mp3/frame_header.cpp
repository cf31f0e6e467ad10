/*
 * Validates a 32-bit frame header word, unpacks its fields and derives the frame's sizes. decode()
 * checks nothing itself, so pass it words that is_usable() accepted.
 */
#include "norv/noise/mp3/frame_header.h"

#include "tables.h"

namespace norv::noise::mp3 {

bool FrameHeader::is_usable(std::uint32_t word) {
    const bool sync = (word & 0xFFF00000u) == 0xFFF00000u;
    const bool layer3 = ((word >> 17) & 3) == 1;
    const unsigned bit_rate = (word >> 12) & 15;
    const unsigned sample_rate = (word >> 10) & 3;
    return sync && layer3 && bit_rate != 0 && bit_rate != 15 && sample_rate != 3;
}

void FrameHeader::decode(std::uint32_t word) {
    version = (word >> 19) & 1;
    layer = (4 - ((word >> 17) & 3)) % 4;
    protection_bit = (word >> 16) & 1;
    bit_rate_index = (word >> 12) & 15;
    sample_rate_index = (word >> 10) & 3;
    padding = (word >> 9) & 1;
    mode = (word >> 6) & 3;
    mode_extension = (word >> 4) & 3;
    const int bits_per_second = layer3_bit_rates[version][bit_rate_index] * 1000;
    // At 128 kbit/s and 44100 Hz, 18432000 / 44100 truncates to 417 bytes, or 418 with padding.
    // Version 0 halves the quotient. A stereo version 1 frame of 417 without CRC leaves 417 - 4 -
    // 32 = 381 main data bytes.
    frame_length = bits_per_second * 144 / sample_rate() / (version == 1 ? 1 : 2) + (padding ? 1 : 0);
    main_data_slots = frame_length - 4 - side_info_size() - (protection_bit ? 0 : 2);
}

int FrameHeader::sample_rate() const { return sample_rates[version][sample_rate_index]; }

int FrameHeader::side_info_size() const {
    if (version == 1) return mode == single_channel ? 17 : 32;
    return mode == single_channel ? 9 : 17;
}

} // namespace norv::noise::mp3
