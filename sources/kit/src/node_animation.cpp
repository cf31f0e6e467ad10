/*
 * Ties an animation to a node, and can delete that node when it is itself destroyed.
 */
#include "quobble/kit/node_animation.h"

NodeAnimation::NodeAnimation(norv::lib3d::node::Node* node, float duration, bool delete_node)
    : BaseAnimation(duration), delete_node_(delete_node)
{
    NodeAnimation::SetTarget(node);
}

NodeAnimation::NodeAnimation(norv::lib3d::node::Node* node, bool delete_node) : NodeAnimation(node, 1.0f, delete_node)
{
}

NodeAnimation::~NodeAnimation()
{
    // This is the node held at the end, so after SetTarget the newer one; deleting null does
    // nothing.
    if (delete_node_)
        delete GetNode();
}

const void* NodeAnimation::GetTarget() const
{
    return GetNode();
}

bool NodeAnimation::IsFinished() const
{
    // Without a node there is nothing to animate, so a player can let it go.
    return GetNode() == nullptr || BaseAnimation::IsFinished();
}

bool NodeAnimation::IsNodeBound() const
{
    return true;
}

void NodeAnimation::SetTarget(norv::lib3d::node::Node* node)
{
    node_.assign(node);
}
