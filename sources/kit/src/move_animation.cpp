/*
 * Moves a node along a straight line, placing it from the two end points at each step, so other
 * changes to its position do not add up.
 */
#include "quobble/kit/move_animation.h"

MoveAnimation::MoveAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& start,
                             const norv::math::Vector3<float>& end, bool delete_node)
    : NodeAnimation(node, duration, delete_node), start_(start), end_(end)
{
}

// The start is read now, not when the animation first runs, and node must not be null.
std::unique_ptr<MoveAnimation> MoveAnimation::MoveBy(norv::lib3d::node::Node* node,
                                                     const norv::math::Vector3<float>& offset, float duration)
{
    const norv::math::Vector3<float> from = node->get_position();
    return std::make_unique<MoveAnimation>(node, duration, from, from + offset);
}

void MoveAnimation::Apply(float progress)
{
    if (norv::lib3d::node::Node* node = GetNode())
        node->set_position(start_ + (end_ - start_) * progress);
}
