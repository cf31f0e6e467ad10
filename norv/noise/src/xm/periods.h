#pragma once
// Notes to periods and periods to sample steps, in integers. Linear periods
// have 64 units a semitone; Amiga periods come from a table of 8 finetune
// steps a semitone. A step is the position advance per output frame in
// 1/1024 samples; note 49 at finetune 0 plays at 8363 Hz either way.

namespace norv::noise::xm {

// Notes, after the sample's relative note, are clamped to this range so no
// table index or octave shift leaves its table.
inline constexpr int lowest_note = 1;
inline constexpr int highest_note = 119;
// Periods stay in [1, max_period]: slides cannot overflow them, and the
// steps of the longest periods are 0 anyway.
inline constexpr int max_period = 0xFFFF;

int linear_period(int note, int finetune);
int amiga_period(int note, int finetune);
int step_of_period(int period, bool linear, int rate);

// Vibrato and tremolo waveforms 0 (sine) to 3 (random) at positions 0 to 63,
// in [-127, 127].
int waveform_value(int waveform, int position);

} // namespace norv::noise::xm
