#pragma once
// Starts slowly along a quarter sine.

#include "quobble/kit/easing.h"

class SineInEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
