#pragma once
// A pause: nothing but time. Each delay is a target of its own, so delays
// never share a player entry.

#include "quobble/kit/base_animation.h"

class DelayAnimation : public BaseAnimation {
public:
    explicit DelayAnimation(float duration);

    const void* GetTarget() const override;
    void Apply(float progress) override;
};
