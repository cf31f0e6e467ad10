/*
 * Eases at both ends along half a cosine wave: 0.25 gives about 0.146.
 */
#include "quobble/kit/sine_in_out_easing.h"

#include <cmath>

float SineInOutEasing::Evaluate(float x) const
{
    return (1.0f - std::cos(easing_pi * x)) / 2.0f;
}
