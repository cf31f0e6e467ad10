#pragma once
// One Layer III frame header, decoded from its big-endian 32-bit word.

#include <cstdint>

namespace norv::noise::mp3 {

struct FrameHeader {
    enum Mode { stereo = 0, joint_stereo = 1, dual_channel = 2, single_channel = 3 };

    int version = 1; // 1 MPEG-1, 0 MPEG-2 (lower sampling frequencies)
    int layer = 3;
    bool protection_bit = true; // false: a 16-bit CRC follows the header
    int bit_rate_index = 0;
    bool padding = false;
    int mode = stereo;
    int mode_extension = 0;
    int sample_rate_index = 0;
    int frame_length = 0;    // bytes, header included
    int main_data_slots = 0; // bytes of main data in this frame
    std::uint16_t crc = 0;

    // Whether the word is a Layer III header this decoder can read: sync,
    // Layer III, a listed bit rate (not free format) and sample rate.
    static bool is_usable(std::uint32_t word);
    // Fills the fields from a usable word.
    void decode(std::uint32_t word);

    int channels() const { return mode == single_channel ? 1 : 2; }
    int granules() const { return version == 1 ? 2 : 1; }
    int sample_rate() const;
    // Row of the band tables: version x 3 + sample-rate index.
    int rate_row() const { return version * 3 + sample_rate_index; }
    int side_info_size() const;
};

} // namespace norv::noise::mp3
