#pragma once
// Plays a copy of an engine animation on a node: the copy is bound to the
// node and moved on by each frame's time, in a loop when looping and
// otherwise up to its end, where it is finished.

#include "norv/animate/animation.h"
#include "norv/core/basic_string.h"
#include "quobble/kit/node_animation.h"

class KeyframeAnimation : public NodeAnimation {
public:
    // The animation of the ".anim" file of that name, through the shared
    // animations (names as SharedAnimations::Load takes them).
    KeyframeAnimation(norv::lib3d::node::Node* node, const norv::String& name, bool delete_node = false);
    KeyframeAnimation(norv::lib3d::node::Node* node, const norv::animate::Animation& animation,
                      bool delete_node = false);
    // Without a node, to be given one (as a parallel animation gives its own).
    explicit KeyframeAnimation(const norv::String& name);

    // The engine animation writes the values itself.
    void Apply(float progress) override;
    void Update(float dt) override;
    bool IsFinished() const override;
    // Binds the animation afresh to the new node.
    void SetTarget(norv::lib3d::node::Node* node) override;

    const norv::animate::Animation& GetAnimation() const { return animation_; }

private:
    void Bind();

    norv::animate::Animation animation_;
};
