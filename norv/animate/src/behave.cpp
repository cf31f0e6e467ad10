#include "norv/animate/behave.h"

#include <algorithm>
#include <cmath>

#include "saturate.h"

namespace norv::animate {

constinit const EnumName<Behave> behave_names[] = {
    {"CONSTANT", Behave::constant}, {"REPEAT", Behave::repeat}, {"OSCILLATE", Behave::oscillate},
    {"OFFSET", Behave::offset},     {"LINEAR", Behave::linear}, {},
};

WrappedTime wrap_time(float t, float first, float last)
{
    const float length = last - first;
    if (length == 0.0f)
        return {first, 0};
    const float quotient = (t - first) / length;
    const int periods = saturate_to_int(std::floor(quotient));
    const float wrapped = t - static_cast<float>(periods) * length;
    // Rounding, and counts beyond the int range, can leave the result a little
    // or far outside the range; the key search relies on it being inside.
    return {std::min(std::max(wrapped, first), last), periods};
}

} // namespace norv::animate
