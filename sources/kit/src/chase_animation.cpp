/*
 * Draws a node towards a followed node plus an offset. Each step covers the share progress of the
 * distance still left, not of a fixed path.
 */
#include "quobble/kit/chase_animation.h"

ChaseAnimation::ChaseAnimation(norv::lib3d::node::Node* node, float duration, const norv::math::Vector3<float>& offset,
                               norv::lib3d::node::Node* followed, bool delete_node)
    : NodeAnimation(node, duration, delete_node), offset_(offset), followed_(followed)
{
    if (node != nullptr)
        goal_ = node->get_position();
}

void ChaseAnimation::Apply(float progress)
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    // Without a followed node the last goal stands, at first the node's own position.
    if (auto* followed = static_cast<norv::lib3d::node::Node*>(followed_.get()))
        goal_ = followed->get_position() + offset_;
    const norv::math::Vector3<float> position = node->get_position();
    // With the goal at 10, a progress of 0.5 takes 0 to 5.
    node->set_position(position + (goal_ - position) * progress);
}
