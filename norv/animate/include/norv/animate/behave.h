#pragma once
// What an envelope does outside its keys, and the wrapping of a time into the
// key range that the repeating behaviours share.

#include <cstdint>

#include "norv/core/enum_name.h"

namespace norv::animate {

enum class Behave : std::uint32_t {
    constant = 0,  // hold the end key's value
    linear = 1,    // extend the curve in a straight line
    repeat = 2,    // wrap the time into the key range
    oscillate = 3, // wrap, running every other period backwards
    offset = 4,    // wrap, shifting each period by the range's rise
};

// "CONSTANT", "REPEAT", "OSCILLATE", "OFFSET", "LINEAR"; matched exactly.
extern const EnumName<Behave> behave_names[];

struct WrappedTime {
    float time;
    // Whole periods removed; clamped to the int range for times the float
    // quotient cannot count.
    int periods;
};

// The time moved by whole periods of (last - first) into [first, last],
// rounding included; a range of zero length gives first.
WrappedTime wrap_time(float t, float first, float last);

} // namespace norv::animate
