/*
 * Plays an engine keyframe animation on a node, holding its own copy, either loaded by name or
 * given. The engine's animation keeps the time, so Update advances it instead of the base clock
 * and Apply has nothing to do.
 */
#include "quobble/kit/keyframe_animation.h"

#include <cmath>

#include "quobble/kit/shared_animations.h"

KeyframeAnimation::KeyframeAnimation(norv::lib3d::node::Node* node, const norv::String& name, bool delete_node)
    : NodeAnimation(node, delete_node), animation_(*SharedAnimations::Instance().Load(name))
{
    Bind();
}

KeyframeAnimation::KeyframeAnimation(norv::lib3d::node::Node* node, const norv::animate::Animation& animation,
                                     bool delete_node)
    : NodeAnimation(node, delete_node), animation_(animation)
{
    Bind();
}

// Made without a node, it binds nothing, ignores updates and counts as finished until SetTarget
// gives it one.
KeyframeAnimation::KeyframeAnimation(const norv::String& name) : KeyframeAnimation(nullptr, name) {}

void KeyframeAnimation::Apply(float) {}

void KeyframeAnimation::Update(float dt)
{
    if (GetNode() == nullptr)
        return;
    if (IsLooping())
        animation_.advance_looped(dt);
    else
        animation_.advance(dt);
}

bool KeyframeAnimation::IsFinished() const
{
    // Compares the engine animation's own time with its length, as this class's Update leaves the
    // base clock alone.
    return GetNode() == nullptr || std::abs(animation_.get_time() - animation_.get_length()) <= 2.220446e-16;
}

void KeyframeAnimation::SetTarget(norv::lib3d::node::Node* node)
{
    NodeAnimation::SetTarget(node);
    // A copy is unbound, so it binds to the new node rather than only
    // rewinding on the old one.
    animation_ = norv::animate::Animation(animation_);
    Bind();
}

void KeyframeAnimation::Bind()
{
    if (norv::lib3d::node::Node* node = GetNode())
        animation_.bind(*node, false);
}
