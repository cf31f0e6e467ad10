#pragma once
// A tracker module ("Extended Module") as loaded: the song's order of
// patterns, the patterns' note cells and the instruments with their samples
// and envelopes. The player works on it and never changes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace norv::noise::xm {

// Note 97 releases the key; 1 to 96 are notes.
inline constexpr int key_off_note = 97;
// A volume byte no command uses: what a cell the file leaves out holds.
inline constexpr std::uint8_t no_volume = 255;

struct Cell {
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t volume = no_volume;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
};

struct Pattern {
    int rows = 0;
    // rows x channels cells, row after row.
    std::vector<Cell> cells;
};

struct EnvelopePoint {
    int x = 0; // ticks
    int y = 0; // 0 to 64
};

struct Envelope {
    int sustain_point = 0;
    int loop_start_point = 0;
    int loop_end_point = 0;
    bool enabled = false;
    bool sustain_enabled = false;
    bool loop_enabled = false;
    std::vector<EnvelopePoint> points; // at most 12
};

namespace sample_type {
inline constexpr int forward_loop = 1;
inline constexpr int ping_pong_loop = 2;
inline constexpr int loop_bits = 3;
inline constexpr int sixteen_bit = 16;
} // namespace sample_type

struct Sample {
    // In sample frames; the loop lies inside the sample.
    int length = 0;
    int loop_start = 0;
    int loop_length = 0;
    int volume = 0; // 0 to 64
    int finetune = 0;
    int type = 0;
    int panning = 128;
    int relative_note = 0;
    std::string name;
    std::string instrument_name;
    // length + 1 values, the last one repeated for interpolation. 8-bit
    // samples are held scaled by 256, which mixes exactly as 8-bit data.
    std::vector<std::int16_t> data;
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;
    // The sample number for notes 1 to 96; a number without a sample is none.
    std::array<std::uint8_t, 96> note_map{};
    Envelope volume_envelope;
    Envelope panning_envelope;
    int vibrato_type = 0;
    int vibrato_sweep = 0;
    int vibrato_depth = 0;
    int vibrato_rate = 0;
    int fadeout = 0;
};

struct Song {
    std::string name;
    std::string tracker_name;
    int version = 0;
    int song_length = 0; // order entries used, at most 256
    int restart_position = 0;
    int channels = 0;
    bool linear_frequencies = false;
    int default_speed = 6;
    int default_tempo = 125;
    std::array<int, 256> order{};
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

} // namespace norv::noise::xm
