#pragma once
// Starts and ends slowly along a half cosine.

#include "quobble/kit/easing.h"

class SineInOutEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
