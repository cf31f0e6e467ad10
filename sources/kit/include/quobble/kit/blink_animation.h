#pragma once
// Blinks a node through "SpecularLevel": 0 and 1 in turn, a period each.

#include "quobble/kit/node_animation.h"

class BlinkAnimation : public NodeAnimation {
public:
    BlinkAnimation(norv::lib3d::node::Node* node, float duration, float period, bool delete_node = false);

    void Apply(float progress) override;

private:
    float period_;
};
