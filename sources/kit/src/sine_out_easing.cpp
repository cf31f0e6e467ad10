/*
 * Starts fast and slows down along a sine: 0.5 gives about 0.707.
 */
#include "quobble/kit/sine_out_easing.h"

#include <cmath>

float SineOutEasing::Evaluate(float x) const
{
    return std::sin(easing_pi * x / 2.0f);
}
