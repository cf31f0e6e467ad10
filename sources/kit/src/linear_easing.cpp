/*
 * Returns progress unchanged, for motion at constant speed.
 */
#include "quobble/kit/linear_easing.h"

float LinearEasing::Evaluate(float x) const
{
    return x;
}
