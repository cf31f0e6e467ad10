#pragma once
// The particles' random numbers: u = rand() / 32767 from the engine's 15-bit
// generator, so a seeded generator gives the same particles everywhere.

#include "norv/math/vector3.h"

namespace norv::lib3d::particles {

// In [0, 1].
float random_unit();
// min + (max - min) u per component; the first u goes to z, then y, then x.
math::Vector3<float> random3(const math::Vector3<float>& min, const math::Vector3<float>& max);
// Each component clamped to [0, 1].
math::Vector3<float> clamp01(const math::Vector3<float>& v);

} // namespace norv::lib3d::particles
