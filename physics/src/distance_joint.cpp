/*
 * Holds two bodies at a distance, rigidly or as a spring. Settings gather in def_, from the
 * constructor or from XML, until Joint::Create fills in the bodies and calls Prepare. That order
 * matters, because the spring's stiffness is worked out from the bodies' masses. RefreshSpring
 * repeats the calculation on the live joint.
 */
#include "physics/distance_joint.h"

#include <cfloat>

#include <box2d/box2d.h>

#include "checks.h"
#include "physics/node.h"
#include "value_loader.h"

namespace physics {

DistanceJoint::DistanceJoint(World* world) : Joint(world), def_(std::make_unique<b2DistanceJointDef>()) {}

DistanceJoint::DistanceJoint(World* world, Node* a, Node* b, const norv::math::Vector2<float>& anchor_a,
                             const norv::math::Vector2<float>& anchor_b, float minimum, float maximum)
    : DistanceJoint(world)
{
    node_a_ = a;
    node_b_ = b;
    if (a->GetBody() == nullptr || b->GetBody() == nullptr)
        return;
    const float pixels = PixelsInMeter();
    // Initialize takes anchors in world space, derives the local anchors from the bodies' current
    // transforms and sets the length to the distance between them.
    def_->Initialize(a->GetBody(), b->GetBody(), b2Vec2(anchor_a.x / pixels, anchor_a.y / pixels),
                     b2Vec2(anchor_b.x / pixels, anchor_b.y / pixels));
    // Clamps the measured length: anchors 100 pixels apart with a minimum of 120, at 10 pixels per
    // metre, go from 10 to 12 metres. The maximum is applied last, so it wins if the two limits
    // cross.
    if (def_->length < minimum / pixels)
        def_->length = minimum / pixels;
    if (def_->length > maximum / pixels)
        def_->length = maximum / pixels;
}

// Defined here, where b2DistanceJointDef is complete, as unique_ptr needs the full type to delete
// it.
DistanceJoint::~DistanceJoint() = default;

const norv::Atom& DistanceJoint::ElementName()
{
    static const norv::Atom name("DistanceJoint");
    return name;
}

bool DistanceJoint::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Length")
        return LoadMetres(parser, def_->length, PixelsInMeter());
    if (name == "FrequencyHz")
        return LoadValue(parser, frequency_);
    if (name == "DampingRatio")
        return LoadValue(parser, damping_ratio_);
    if (name == "LocalAnchorA")
        return LoadMetres(parser, def_->localAnchorA, PixelsInMeter());
    if (name == "LocalAnchorB")
        return LoadMetres(parser, def_->localAnchorB, PixelsInMeter());
    return Joint::OnNode(parser, name);
}

float DistanceJoint::GetRestLength() const
{
    return def_->length;
}

b2JointDef* DistanceJoint::Definition()
{
    return def_.get();
}

// A spring rests at its length, free of limits; at frequency 0 the length is
// held rigidly.
bool DistanceJoint::Prepare()
{
    using checks::Finite;
    if (!Finite(def_->length) || !Finite(def_->localAnchorA) || !Finite(def_->localAnchorB) ||
        !Finite(frequency_) || frequency_ < 0 || !Finite(damping_ratio_) || damping_ratio_ < 0)
        return false;
    // Open limits leave the spring alone to pull towards the length. Otherwise equal limits with
    // zero stiffness make Box2D solve the joint as a rigid rod.
    if (frequency_ > 0) {
        def_->minLength = 0;
        def_->maxLength = FLT_MAX;
        b2LinearStiffness(def_->stiffness, def_->damping, frequency_, damping_ratio_, def_->bodyA, def_->bodyB);
    } else {
        def_->minLength = def_->maxLength = def_->length;
        def_->stiffness = def_->damping = 0;
    }
    return true;
}

void DistanceJoint::RefreshSpring()
{
    if (joint_ == nullptr || frequency_ <= 0)
        return;
    float stiffness = 0;
    float damping = 0;
    // Stiffness is effective mass x (2 pi x frequency)^2. Two bodies of mass 2 have an effective
    // mass of 1, so 1 Hz gives about 39.5; a changed mass makes the old value wrong for the same
    // frequency.
    b2LinearStiffness(stiffness, damping, frequency_, damping_ratio_, joint_->GetBodyA(), joint_->GetBodyB());
    auto* spring = static_cast<b2DistanceJoint*>(joint_);
    spring->SetStiffness(stiffness);
    spring->SetDamping(damping);
}

} // namespace physics
