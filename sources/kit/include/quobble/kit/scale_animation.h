/*
 * Keeps a start and an end scale per axis, while NodeAnimation watches the node and can delete it.
 */
#pragma once
// Scales a node from one scale to another.

#include "norv/math/vector3.h"
#include "quobble/kit/node_animation.h"

class ScaleAnimation : public NodeAnimation {
public:
    ScaleAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& start,
                   const norv::math::Vector3<float>& end, bool delete_node = false);

    // GetNode() gives null once the node has died.
    void Apply(float progress) override;

private:
    norv::math::Vector3<float> start_;
    norv::math::Vector3<float> end_;
};
