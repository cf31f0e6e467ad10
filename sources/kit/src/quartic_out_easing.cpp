/*
 * Starts fast and slows down: 0.5 gives 0.9375.
 */
#include "quobble/kit/quartic_out_easing.h"

float QuarticOutEasing::Evaluate(float x) const
{
    const float rest = 1.0f - x;
    return 1.0f - rest * rest * rest * rest;
}
