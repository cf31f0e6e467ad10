/*
 * Scales a node between two sizes, each axis by itself: from 1 to 2, a progress of 0.25 gives
 * 1.25.
 */
#include "quobble/kit/scale_animation.h"

ScaleAnimation::ScaleAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& start,
                               const norv::math::Vector3<float>& end, bool delete_node)
    : NodeAnimation(node, duration, delete_node), start_(start), end_(end)
{
}

void ScaleAnimation::Apply(float progress)
{
    if (norv::lib3d::node::Node* node = GetNode())
        node->set_scale(start_ + (end_ - start_) * progress);
}
