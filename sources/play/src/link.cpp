/*
 * Joins two shapes with a distance joint and a sprite stretched between them. The constructor
 * makes the joint, starts the link animation and places the sprite; Update places it again
 * whenever an end has moved. LinksManager creates the link, indexes it by its ends and calls
 * Rebind or Die when those change. The link uses its shapes by plain pointer, so both must outlive
 * it or be replaced through Rebind.
 */
#include "quobble/play/link.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/shape.h"

// A shaking shape gives its shake position for x and y, but keeps the depth of its picture.
norv::math::Vector3<float> Link::EndPoint(Shape& shape)
{
    const norv::math::Vector2<float>& at = shape.GetPixelPosition();
    norv::lib3d::node::Node* picture = shape.GetSceneNode();
    norv::math::Vector3<float> point = picture != nullptr ? picture->get_position()
                                                          : norv::math::Vector3<float>{at.x, at.y, 0};
    if (shape.IsShaking()) {
        point.x = shape.GetShakePosition().x;
        point.y = shape.GetShakePosition().y;
    }
    return point;
}

Link::Link(Shape* first, Shape* second, physics::World* world, norv::lib3d::node::Node* layer)
    : Sprite(norv::Atom("Link"), layer), first_(first), second_(second), world_(world)
{
    MakeJoint();
    set_atlas_frame(norv::FilesystemString("data/shapes/links.atlas", true), norv::Atom(first->GetColorName()));
    set_filter_texture(true);
    AnimationPlayer::Instance().Add(this, std::make_unique<KeyframeAnimation>(this, "shapes/link.anim"),
                                    norv::Atom("link"));
    Update();
}

Link::~Link()
{
    // The joint goes first. A link already dropped by its manager has a null manager_ and is not
    // dropped twice.
    DestroyJoint();
    if (manager_ != nullptr)
        manager_->Drop(this);
    // The player may already be gone at shutdown, and asking for its instance then is avoided.
    if (AnimationPlayer::Exists())
        AnimationPlayer::Instance().RemoveTarget(this);
}

void Link::Update()
{
    const norv::math::Vector3<float> p1 = EndPoint(*first_);
    const norv::math::Vector3<float> p2 = EndPoint(*second_);
    // placed_ makes the first call, and the first after Rebind, do the work even if the points
    // match.
    if (placed_ && p1 == placed_first_ && p2 == placed_second_)
        return;
    placed_ = true;
    placed_first_ = p1;
    placed_second_ = p2;
    set_position({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 11});
    const float length = p1.distance(p2);
    // Ends on one point have no direction: the link keeps its turn.
    if (length > 0) {
        const norv::math::Vector3<float> d = (p1 - p2) / length;
        // Rounding may leave |d.x| a hair above 1.
        const float angle = std::acos(std::clamp(d.x, -1.0f, 1.0f));
        // d points from the second end to the first. With the first straight above, d is (0, 1)
        // and the turn is a positive quarter; straight below, it is a negative one.
        set_rotation({0, 0, d.y > 0 ? angle : -angle});
    }
    // The part left visible between the two shapes. At scale 1, ends 100 apart with offsets of 10
    // leave 80, which gives an x scale of 80 / 65, about 1.23.
    const float gap = length - first_->GetLinkOffset() - second_->GetLinkOffset();
    set_scale({gap / (65 * Sizes::Instance().GetScale()), 1.3f, 1});
}

void Link::Die()
{
    DestroyJoint();
    // The death plays on a duplicate, because LinksManager::Unlink deletes the link right after
    // this call.
    norv::lib3d::node::Node* copy = duplicate();
    copy->set_position({get_position().x, get_position().y, 11});
    AnimationPlayer::Instance().Add(copy, std::make_unique<KeyframeAnimation>(copy, "shapes/link_death.anim", true),
                                    norv::Atom("link_death"));
}

void Link::Rebind(Shape* first, Shape* second)
{
    // The old joint holds the old shapes, so it goes before the ends change and a new one is made.
    DestroyJoint();
    first_ = first;
    second_ = second;
    placed_ = false;
    MakeJoint();
}

physics::DistanceJoint* Link::GetJoint() const
{
    return static_cast<physics::DistanceJoint*>(static_cast<physics::Joint*>(joint_.get()));
}

void Link::MakeJoint()
{
    const float length = Length * Sizes::Instance().GetScale();
    // The joint lets the distance vary between 85% and 100% of the scaled length.
    auto joint = std::make_unique<physics::DistanceJoint>(world_, first_, second_, first_->GetPixelPosition(),
                                                          second_->GetPixelPosition(), 0.85f * length, length);
    joint->SetFrequencyHz(7.5f);
    joint->SetDampingRatio(0.5f);
    joint->Create();
    // joint_ only tracks the joint; DestroyJoint or the world deletes it.
    joint_.assign(joint.release());
}

// May run twice, from Die and then from the destructor: the tracking pointer is empty by then, and
// deleting null does nothing.
void Link::DestroyJoint()
{
    // Empty once the world deleted it at its end.
    delete GetJoint();
}
