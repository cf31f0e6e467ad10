#pragma once
// One channel of the module player: the sample it plays, its volume, panning
// and period with the slides and counters the row's effect started, and the
// envelopes of its instrument.

#include <cstdint>

#include "norv/noise/xm/song.h"

namespace norv::noise::xm {

// Where an envelope stands: ticks since the trigger and the two points the
// value lies between.
struct EnvelopeState {
    const Envelope* envelope = nullptr; // none for fewer than 2 points
    int tick = -1;
    int next = 1;
    int current = 0;
    bool released = false;
    bool sustain_released = false;

    void bind(const Envelope& definition);
    void restart();
    void release();
    bool enabled() const { return envelope && envelope->enabled; }
    void advance();
    int value() const;
    // The points around tick; the tick itself stays.
    void set_position(int tick);
};

struct Channel {
    // Positions and ends in 1/1024 samples; a negative step plays backwards
    // (ping-pong loops).
    std::int64_t position = 0;
    std::int64_t saved_position = 0;
    int step = 0;
    const std::int16_t* data = nullptr;
    std::int64_t end = 0;
    std::int64_t loop_start = 0;
    int type = 0;

    int panning = 128;
    int base_panning = 128;
    int left_gain = 0;
    int right_gain = 0;
    int fade_volume = 65536;
    int fadeout = 0;
    EnvelopeState volume_envelope;
    EnvelopeState panning_envelope;
    bool key_off = false;
    int volume = 0;
    int output_volume = 0;

    int volume_slide = 0;
    int volume_memory = 0;
    int global_volume_slide = 0;
    int global_volume_memory = 0;
    int panning_slide = 0;
    int panning_memory = 0;
    int period = 0;
    int previous_period = 0;
    int period_slide = 0;
    int porta_memory = 0;
    int porta_target = 0;
    int porta_speed = 0;
    int vibrato_position = 0;
    int vibrato_parameter = 0;
    int vibrato_waveform = 0;
    int tremolo_position = 0;
    int tremolo_parameter = 0;
    int tremolo_waveform = 0;

    // Tick counters, 0 when off.
    int note_delay = 0;
    int retrigger = 0;
    int retrigger_interval = 0;
    int period_reset = 0;
    int cut = 0;
    int cut_target = 0;
    int restore_period = 0;
    int finetune_override = 0;

    int last_instrument = -1;
    bool porta_active = false;
    bool vibrato_active = false;
    bool tremolo_active = false;
    bool volume_slide_started = false;
    bool panning_slide_started = false;
    bool period_slide_started = false;

    // Starts a sample of the instrument; a sample of length 0 (or none)
    // leaves the channel silent. The cell's instrument number sets the volume.
    void trigger(const Instrument& instrument, int instrument_number, const Sample* sample, bool volume_from_sample);
    // Plays the sample again from its start, envelopes too.
    void restart_sample();
    // Key-off: both envelopes released.
    void release();
    // The row's slides, counters, vibrato and tremolo, envelopes and the
    // step, once a tick.
    void tick(int& global_volume, bool linear, int rate);
    void compute_gains(int global_volume);
    // Adds frames of this channel into interleaved stereo sums.
    void mix(std::int32_t* sums, int frames);

private:
    // False while a note delay holds the rest of the tick back.
    bool run_counters();
    void move_period();
    void run_envelopes();
    void stop();
};

} // namespace norv::noise::xm
