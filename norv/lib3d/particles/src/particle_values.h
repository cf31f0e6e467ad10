#pragma once
// Reading the particle files' values by the width of their kind: one float,
// two or three, into a 3-vector; values that are not finite are refused.

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"

namespace norv::lib3d::particles {

inline bool read_values(const String& text, int width, math::Vector3<float>* target)
{
    math::Vector3<float> value = *target;
    if (width == 1) {
        if (!converter::convert(text, &value.x))
            return false;
    } else if (width == 2) {
        math::Vector2<float> pair{value.x, value.y};
        if (!converter::convert(text, &pair))
            return false;
        value.x = pair.x;
        value.y = pair.y;
    } else if (!converter::convert(text, &value)) {
        return false;
    }
    if (!animate::is_finite(value))
        return false;
    *target = value;
    return true;
}

} // namespace norv::lib3d::particles
