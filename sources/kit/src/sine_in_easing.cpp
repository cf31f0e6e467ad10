/*
 * Starts slowly and speeds up along a cosine: 0.5 gives about 0.293.
 */
#include "quobble/kit/sine_in_easing.h"

#include <cmath>

float SineInEasing::Evaluate(float x) const
{
    return 1.0f - std::cos(easing_pi * x / 2.0f);
}
