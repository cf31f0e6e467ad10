#pragma once
// Moves a node in a straight line from one position to another.

#include <memory>

#include "norv/math/vector3.h"
#include "quobble/kit/node_animation.h"

class MoveAnimation : public NodeAnimation {
public:
    MoveAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& start,
                  const norv::math::Vector3<float>& end, bool delete_node = false);

    // From where the node is now to offset further. The node is not null.
    static std::unique_ptr<MoveAnimation> MoveBy(norv::lib3d::node::Node* node,
                                                 const norv::math::Vector3<float>& offset, float duration);

    void Apply(float progress) override;

private:
    norv::math::Vector3<float> start_;
    norv::math::Vector3<float> end_;
};
