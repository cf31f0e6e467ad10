#pragma once
// Conversions that saturate instead of overflowing on hostile sizes.

#include <climits>
#include <cmath>

namespace TrueText {

// Truncates toward zero; NaN gives 0, values out of range the nearest limit.
inline int truncate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Pixels to 26.6 fixed point, truncated.
inline int to_26_6(float pixels)
{
    return truncate_to_int(static_cast<double>(pixels) * 64.0);
}

// Adds without overflowing int.
inline int saturating_add(long long a, long long b)
{
    const long long sum = a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace TrueText
