#pragma once
// Starts slowly: the fourth power.

#include "quobble/kit/easing.h"

class QuarticInEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
