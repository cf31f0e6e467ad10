#pragma once
// Ends slowly along a quarter sine.

#include "quobble/kit/easing.h"

class SineOutEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
