#pragma once
// The tracker module player. It is built from a module file's stream (the
// loader is its constructor) and renders the song as interleaved 16-bit
// stereo at the output rate, row by row and tick by tick, with the row
// effects, envelopes and linear or Amiga periods, mixing every channel with
// linear interpolation. All arithmetic is integer.

#include <cstdint>
#include <vector>

#include "norv/noise/xm/channel.h"
#include "norv/noise/xm/song.h"
#include "norv/resource/resource.h"

namespace norv::noise::xm {

class Module {
public:
    // Reads the whole stream (at most 64 MB); rates outside 1000 to 192000 Hz
    // load nothing.
    Module(resource::Resource& stream, int rate);

    bool is_loaded() const { return loaded_; }
    const Song& song() const { return song_; }

    // Adds up to `frames` frames into the output (which the caller zeroes),
    // saturating; fewer when the song ends.
    int render(std::int16_t* output, int frames);
    // Back to the restart position with the default speed and tempo.
    void restart();

    int speed() const { return speed_; }
    int tempo() const { return tempo_; }
    int global_volume() const { return global_volume_; }
    int order_position() const { return order_position_; }
    int row() const { return row_; }
    const Channel& channel(int index) const { return channels_[static_cast<std::size_t>(index)]; }
    // Whole output frames of a tick at the current tempo; the fractions
    // carry over from tick to tick.
    int frames_per_tick() const;

private:
    bool advance();
    void start_tick();
    void process_row(Channel& channel, const Cell& cell);
    void run_effect(Channel& channel, const Cell& cell, int new_period, bool had_vibrato, bool had_tremolo);
    void run_extended_effect(Channel& channel, int x, int y);
    void break_pattern(int parameter);
    int pattern_rows(int pattern) const;
    int new_period(const Sample& sample, int note) const;

    Song song_;
    std::vector<Channel> channels_;
    std::vector<std::int32_t> sums_;
    int rate_ = 22050;
    bool loaded_ = false;

    int global_volume_ = 128;
    int speed_ = 6;
    int tempo_ = 125;
    int pattern_ = 0;
    int order_position_ = 0;
    int next_order_position_ = 0;
    int pattern_delay_ = 0;
    int ticks_left_ = 0;
    int samples_left_ = 0;
    int tick_remainder_ = 0;
    int row_ = -1;
};

} // namespace norv::noise::xm
