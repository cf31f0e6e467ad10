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

} // namespace norv
