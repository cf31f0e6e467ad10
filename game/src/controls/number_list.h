#pragma once
// The numbers of a control attribute such as "Value": blank-separated,
// finite, and at least as many as asked for.

#include "norv/core/basic_string.h"

namespace game::controls {

// Reads count floats into out; false, with out partly written, when fewer
// are there or one is not a finite number.
bool ParseFloats(const norv::String& text, float* out, int count);

} // namespace game::controls
