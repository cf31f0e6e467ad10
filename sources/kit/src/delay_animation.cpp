/*
 * Lets time pass without changing anything, and serves as its own target.
 */
#include "quobble/kit/delay_animation.h"

DelayAnimation::DelayAnimation(float duration) : BaseAnimation(duration) {}

const void* DelayAnimation::GetTarget() const
{
    return this;
}

void DelayAnimation::Apply(float) {}
