#include "merge_death.h"

#include <memory>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/chase_animation.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/play/shape.h"

namespace {

constexpr float MergeTime = 0.5f;

} // namespace

void PlayMergeDeath(Shape& shape, float extra_depth)
{
    // Null once the picture has gone with its scene.
    norv::lib3d::node::Node* picture = shape.GetSceneNode();
    norv::lib3d::node::Node* target = shape.GetMergeTarget();
    if (picture == nullptr || target == nullptr)
        return;
    norv::math::Vector3<float> offset = shape.GetMergeOffset();
    offset.z += extra_depth;
    // Loaded before the duplicate exists, so a missing file leaves no node.
    auto reborn = std::make_unique<KeyframeAnimation>(norv::String("monsters/reborn.anim"));
    // The shape's own picture goes with the shape; the duplicate goes with
    // the animation.
    norv::lib3d::node::Node* duplicate = picture->duplicate();
    auto merge = std::make_unique<ParallelAnimation>(duplicate, true);
    merge->Add(std::make_unique<ChaseAnimation>(duplicate, MergeTime, offset, target));
    merge->Add(std::move(reborn));
    AnimationPlayer::Instance().Add(duplicate, std::move(merge), norv::Atom("dying"));
}
