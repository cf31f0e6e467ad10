#pragma once
// Ends slowly: the fourth power from the end.

#include "quobble/kit/easing.h"

class QuarticOutEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
