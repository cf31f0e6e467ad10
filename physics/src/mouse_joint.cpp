/*
 * Pulls a body towards a target point with a soft spring. The target and force limit go straight
 * into def_, while frequency and damping ratio are kept apart until Prepare turns them into
 * stiffness and damping for the bodies' masses. After creation, SetTarget and RefreshSpring act on
 * the live joint instead.
 */
#include "physics/mouse_joint.h"

#include <box2d/box2d.h>

#include "checks.h"
#include "value_loader.h"

namespace physics {

MouseJoint::MouseJoint(World* world) : Joint(world), def_(std::make_unique<b2MouseJointDef>()) {}

MouseJoint::~MouseJoint() = default;

const norv::Atom& MouseJoint::ElementName()
{
    static const norv::Atom name("MouseJoint");
    return name;
}

bool MouseJoint::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Target")
        return LoadMetres(parser, def_->target, PixelsInMeter());
    if (name == "MaxForce")
        return LoadValue(parser, def_->maxForce);
    if (name == "Frequency")
        return LoadValue(parser, frequency_);
    if (name == "Damping")
        return LoadValue(parser, damping_ratio_);
    return Joint::OnNode(parser, name);
}

void MouseJoint::SetTarget(const norv::math::Vector2<float>& target)
{
    const b2Vec2 metres(target.x / PixelsInMeter(), target.y / PixelsInMeter());
    // A target that is not finite in metres is dropped, and the joint keeps the one it had.
    if (!metres.IsValid())
        return;
    // Before creation the target waits in def_, from which CreateJoint takes its starting value.
    if (joint_ != nullptr)
        static_cast<b2MouseJoint*>(joint_)->SetTarget(metres);
    else
        def_->target = metres;
}

b2JointDef* MouseJoint::Definition()
{
    return def_.get();
}

// Without stiffness the joint would not pull at all; Box2D asserts on
// negative values.
bool MouseJoint::Prepare()
{
    using checks::Finite;
    if (!Finite(def_->target) || !Finite(def_->maxForce) || def_->maxForce < 0 || !Finite(frequency_) ||
        frequency_ < 0 || !Finite(damping_ratio_) || damping_ratio_ < 0)
        return false;
    // Reads def_->bodyA and def_->bodyB, so it relies on Create having set them.
    b2LinearStiffness(def_->stiffness, def_->damping, frequency_, damping_ratio_, def_->bodyA, def_->bodyB);
    return true;
}

void MouseJoint::RefreshSpring()
{
    // Nothing is lost by returning early: Prepare computes the spring from the masses of the
    // moment when the joint is made.
    if (joint_ == nullptr)
        return;
    float stiffness = 0;
    float damping = 0;
    b2LinearStiffness(stiffness, damping, frequency_, damping_ratio_, joint_->GetBodyA(), joint_->GetBodyB());
    auto* mouse = static_cast<b2MouseJoint*>(joint_);
    mouse->SetStiffness(stiffness);
    mouse->SetDamping(damping);
}

} // namespace physics
