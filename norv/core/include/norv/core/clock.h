#pragma once
// The frame clock: a frame lasts (get_ticks() now - get_ticks() before) *
// get_seconds_per_tick() seconds.

#include <cstdint>

namespace norv {

// The performance counter, or milliseconds when the system has none.
std::int64_t get_ticks();
// 0.001 when the counter's frequency is unknown, matching millisecond ticks.
double get_seconds_per_tick();

void sleep(std::uint32_t milliseconds);

// Repeatable runs: from now on get_ticks answers a counter that starts at
// the same tick on every run and moves only by advance_fake_clock, in
// microseconds. Set once, before the frames start; for the rest of the
// process.
void use_fake_clock();
void advance_fake_clock(double seconds);

} // namespace norv
