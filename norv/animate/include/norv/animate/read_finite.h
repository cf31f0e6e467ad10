#pragma once
// Numbers that animations and scenes load must be finite. The number grammar
// takes "1e39" or a megabyte of digits as an infinite float, and one infinite
// position, scale, speed or key time would poison every matrix and time
// computed from it for good, so the loaders refuse such values where they
// read them.

#include <cmath>

#include "norv/core/converter.h"
#include "norv/math/vector3.h"

namespace norv::animate {

inline bool is_finite(double value)
{
    return std::isfinite(value);
}

inline bool is_finite(const math::Vector3<float>& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// converter::convert, refusing a value that is not finite; the target keeps
// its value unless the text converts to a finite one.
template <class Text, class T>
bool read_finite(const Text& text, T* target)
{
    T value = *target;
    if (!converter::convert(text, &value) || !is_finite(value))
        return false;
    *target = value;
    return true;
}

} // namespace norv::animate
