#pragma once
// The monotonic clock and sleeping.

#include <cstdint>

namespace norv::platform {

// Monotonic ticks since an arbitrary start, and how many there are per second.
// Answers false only when the system has no usable monotonic clock.
bool performance_counter(std::int64_t* ticks);
bool performance_frequency(std::int64_t* ticks_per_second);

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t tick_count();

void sleep_ms(std::uint32_t milliseconds);
// Until performance_counter reads at least ticks; at once when it already does.
void sleep_until(std::int64_t ticks);

} // namespace norv::platform
