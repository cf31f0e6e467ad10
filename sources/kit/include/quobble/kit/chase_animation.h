#pragma once
// Pulls a node towards another one (plus an offset): each step covers the
// eased progress's share of the way from where the node is. When the
// followed node dies, the last place it gave stays the goal.

#include "norv/core/trackable.h"
#include "norv/math/vector3.h"
#include "quobble/kit/node_animation.h"

class ChaseAnimation : public NodeAnimation {
public:
    ChaseAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& offset,
                   norv::lib3d::node::Node* followed, bool delete_node = false);

    void Apply(float progress) override;

private:
    norv::math::Vector3<float> offset_;
    norv::TrackingPointer followed_;
    norv::math::Vector3<float> goal_;
};
