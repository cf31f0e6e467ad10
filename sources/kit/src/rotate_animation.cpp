/*
 * Turns a node about its z axis from one angle to another, writing the x and y rotation as zero
 * each time.
 */
#include "quobble/kit/rotate_animation.h"

RotateAnimation::RotateAnimation(norv::lib3d::node::Node* node, float duration, float start, float end,
                                 bool delete_node)
    : NodeAnimation(node, duration, delete_node), start_(start), end_(end)
{
}

void RotateAnimation::Apply(float progress)
{
    if (norv::lib3d::node::Node* node = GetNode())
        node->set_rotation({0.0f, 0.0f, start_ + (end_ - start_) * progress});
}
