/*
 * Fades a node, and its whole subtree unless not_recursive_ is set, by writing the transparency
 * attribute from the progress. Start shows the nodes first, and the end of a fade-out hides them.
 */
#include "quobble/kit/fade_animation.h"

#include "quobble/kit/node_property.h"

namespace {

template <class Action>
void VisitSubtree(norv::lib3d::node::Node& node, Action& action)
{
    action(node);
    for (norv::lib3d::node::Node* child : node.get_children())
        VisitSubtree(*child, action);
}

} // namespace

FadeAnimation::FadeAnimation(norv::lib3d::node::Node* node, float duration, int mode, bool not_recursive,
                             bool delete_node)
    : NodeAnimation(node, duration, delete_node), mode_(mode), not_recursive_(not_recursive)
{
}

template <class Action>
void FadeAnimation::ForEachNode(Action action) const
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    if (not_recursive_)
        action(*node);
    else
        VisitSubtree(*node, action);
}

void FadeAnimation::Apply(float progress)
{
    // At progress 0.25 a fade-out writes 0.25 and any other mode 0.75.
    const double transparency = mode_ == FadeOut ? progress : 1.0 - progress;
    ForEachNode([transparency](norv::lib3d::node::Node& node) {
        ChangeIfDifferent(node, TransparencyName(), transparency);
    });
}

void FadeAnimation::Start()
{
    ForEachNode([](norv::lib3d::node::Node& node) { node.set_visible(true); });
}

void FadeAnimation::OnFinished()
{
    // Hidden before the base runs the finish callback, so a callback that shows the node again, or
    // deletes it, has the last word.
    if (mode_ == FadeOut)
        ForEachNode([](norv::lib3d::node::Node& node) { node.set_visible(false); });
    NodeAnimation::OnFinished();
}
