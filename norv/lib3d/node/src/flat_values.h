#pragma once
// Reading the values of the flat node types from scene files: like the other
// loaders they refuse numbers that are not finite, which would otherwise
// poison every corner computed from them.

#include <cmath>
#include <cstdint>
#include <limits>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/math/rect.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::node {

inline bool is_finite(const math::Vector2<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline bool is_finite(const math::Rect<float>& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

template <class T>
bool read_finite(const String& text, T* target)
{
    T value = *target;
    if (!converter::convert(text, &value) || !is_finite(value))
        return false;
    *target = value;
    return true;
}

// A size truncated toward zero; one that is not finite or beyond int is 0,
// the "take the picture's size" value.
inline std::int32_t truncated_size(float size)
{
    if (!(std::fabs(size) < 2147483520.0f))
        return 0;
    return static_cast<std::int32_t>(size);
}

} // namespace norv::lib3d::node
