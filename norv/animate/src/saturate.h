#pragma once
// Conversions that saturate instead of overflowing, so times and period counts
// from any input stay representable.

#include <algorithm>
#include <cmath>
#include <limits>

namespace norv::animate {

// A floored number as an int, limited to +-INT_MAX so its magnitude fits too;
// NaN gives 0.
inline int saturate_to_int(double value)
{
    constexpr double limit = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// A double time as the float envelopes compute with; NaN stays NaN.
inline float saturate_to_float(double value)
{
    constexpr double limit = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return static_cast<float>(value);
    return static_cast<float>(std::clamp(value, -limit, limit));
}

} // namespace norv::animate
