/*
 * Runs several animations side by side as one. It ends when all children are finished, at once if
 * there are none, or when its own node is gone.
 */
#include "quobble/kit/parallel_animation.h"

#include <algorithm>
#include <utility>

ParallelAnimation::ParallelAnimation(norv::lib3d::node::Node* node, bool delete_node)
    : NodeAnimation(node, delete_node)
{
}

void ParallelAnimation::Add(std::unique_ptr<BaseAnimation> child, bool keep_target)
{
    // Children bound to a node are moved to this one's node unless keep_target is set. The cast
    // relies on IsNodeBound being true for NodeAnimation types alone.
    if (child->IsNodeBound() && !keep_target)
        static_cast<NodeAnimation&>(*child).SetTarget(GetNode());
    children_.push_back(std::move(child));
}

void ParallelAnimation::Apply(float progress)
{
    for (const auto& child : children_)
        child->Apply(progress);
}

void ParallelAnimation::Start()
{
    for (const auto& child : children_)
        child->Start();
}

void ParallelAnimation::Update(float dt)
{
    for (const auto& child : children_) {
        // A finished child is passed over, so its OnFinished is not repeated while the others go
        // on.
        if (child->IsFinished())
            continue;
        child->Update(dt);
        if (child->IsFinished())
            child->OnFinished();
    }
}

bool ParallelAnimation::IsFinished() const
{
    return GetNode() == nullptr ||
           std::all_of(children_.begin(), children_.end(), [](const auto& child) { return child->IsFinished(); });
}
