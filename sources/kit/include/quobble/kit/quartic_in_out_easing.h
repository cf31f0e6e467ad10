#pragma once
// The fourth power into the middle and out of it; both halves meet at 0.5.

#include "quobble/kit/easing.h"

class QuarticInOutEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
