/*
 * Reads the child elements of a revolute joint into a Box2D joint definition that this object
 * owns. OnNode fills the fields in whatever order the elements come, so rules that span several
 * fields wait for Prepare. Definition hands out that same object.
 */
#include "physics/revolute_joint.h"

#include <box2d/box2d.h>

#include "checks.h"
#include "value_loader.h"

namespace physics {

// Made here once, so the other methods use def_ without a null test.
RevoluteJoint::RevoluteJoint(World* world) : Joint(world), def_(std::make_unique<b2RevoluteJointDef>()) {}

RevoluteJoint::~RevoluteJoint() = default;

const norv::Atom& RevoluteJoint::ElementName()
{
    static const norv::Atom name("RevoluteJoint");
    return name;
}

bool RevoluteJoint::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    b2RevoluteJointDef& def = *def_;
    // Anchors come in pixels: at 50 pixels to the metre, an x of 100 is stored as 2. Angles below
    // are stored unscaled.
    if (name == "LocalAnchorA")
        return LoadMetres(parser, def.localAnchorA, PixelsInMeter());
    if (name == "LocalAnchorB")
        return LoadMetres(parser, def.localAnchorB, PixelsInMeter());
    if (name == "ReferenceAngle")
        return LoadValue(parser, def.referenceAngle);
    if (name == "LowerAngle")
        return LoadValue(parser, def.lowerAngle);
    if (name == "UpperAngle")
        return LoadValue(parser, def.upperAngle);
    if (name == "MaxMotorTorque")
        return LoadValue(parser, def.maxMotorTorque);
    if (name == "MotorSpeed")
        return LoadValue(parser, def.motorSpeed);
    if (name == "EnableLimit")
        return LoadValue(parser, def.enableLimit);
    if (name == "EnableMotor")
        return LoadValue(parser, def.enableMotor);
    return Joint::OnNode(parser, name);
}

b2JointDef* RevoluteJoint::Definition()
{
    return def_.get();
}

// A limit whose lower angle lies above its upper one holds nothing.
bool RevoluteJoint::Prepare()
{
    // Angles out of order pass while the limit is off; equal angles pass either way.
    return checks::Finite(def_->localAnchorA) && checks::Finite(def_->localAnchorB) &&
           (!def_->enableLimit || def_->lowerAngle <= def_->upperAngle);
}

} // namespace physics
