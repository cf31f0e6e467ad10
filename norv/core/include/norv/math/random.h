#pragma once

#include "norv/math/vector2.h"

namespace norv::math {

// A point of the box [min, max] from the engine's 15-bit generator: the first
// draw picks y, the second x.
Vector2<float> random(const Vector2<float>& min, const Vector2<float>& max);

} // namespace norv::math
