#pragma once
// Turns a node about its z axis from one angle to another (radians); the
// other two angles become 0.

#include "quobble/kit/node_animation.h"

class RotateAnimation : public NodeAnimation {
public:
    RotateAnimation(norv::lib3d::node::Node* node, float duration, float start, float end, bool delete_node = false);

    void Apply(float progress) override;

private:
    float start_;
    float end_;
};
