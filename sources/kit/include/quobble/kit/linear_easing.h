#pragma once
// The identity: progress as it is.

#include "quobble/kit/easing.h"

class LinearEasing : public Easing {
public:
    float Evaluate(float x) const override;
};
