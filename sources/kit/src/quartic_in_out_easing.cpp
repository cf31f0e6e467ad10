/*
 * Speeds up, then slows down in mirror image; both halves give 0.5 at the middle.
 */
#include "quobble/kit/quartic_in_out_easing.h"

float QuarticInOutEasing::Evaluate(float x) const
{
    if (x < 0.5f)
        return 8.0f * x * x * x * x;
    const float rest = 1.0f - x;
    return 1.0f - 8.0f * rest * rest * rest * rest;
}
