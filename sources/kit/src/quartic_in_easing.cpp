/*
 * Starts slowly and speeds up: 0.5 gives 0.0625.
 */
#include "quobble/kit/quartic_in_easing.h"

float QuarticInEasing::Evaluate(float x) const
{
    return x * x * x * x;
}
