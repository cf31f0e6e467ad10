#pragma once
// Pins two bodies together at one point about which they turn, with an
// optional angle limit and motor.

#include <memory>

#include "physics/joint.h"

struct b2RevoluteJointDef;

namespace physics {

class RevoluteJoint : public Joint {
public:
    explicit RevoluteJoint(World* world);
    ~RevoluteJoint() override;

    // "RevoluteJoint".
    static const norv::Atom& ElementName();

    // "LocalAnchorA", "LocalAnchorB", "ReferenceAngle", "LowerAngle",
    // "UpperAngle", "MaxMotorTorque", "MotorSpeed", "EnableLimit",
    // "EnableMotor".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

protected:
    b2JointDef* Definition() override;
    bool Prepare() override;

private:
    std::unique_ptr<b2RevoluteJointDef> def_;
};

} // namespace physics
