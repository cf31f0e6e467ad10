#pragma once
// Starts slowly along a quarter sine.

#include "quobble/easing.h"

class SineInEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
