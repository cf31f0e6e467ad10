/*
 * Stands in for a "Joint" element until its "Type" attribute tells the kind. OnAttribute then
 * makes the concrete joint, and later attributes and child elements go to that delegate. Before
 * that they go to the Joint base.
 */
#include "physics/unknown_joint.h"

#include "physics/distance_joint.h"
#include "physics/joint_type.h"
#include "physics/mouse_joint.h"
#include "physics/revolute_joint.h"

namespace physics {

namespace {

Joint* MakeKind(JointType type, World* world)
{
    switch (type) {
    case JointType::revolute:
        return new RevoluteJoint(world);
    case JointType::distance:
        return new DistanceJoint(world);
    case JointType::mouse:
        return new MouseJoint(world);
    // A type without a class here gives null, which OnAttribute turns into a refusal.
    default:
        return nullptr;
    }
}

} // namespace

UnknownJoint::UnknownJoint(World* world) : Joint(world) {}

const norv::Atom& UnknownJoint::ElementName()
{
    static const norv::Atom name("Joint");
    return name;
}

bool UnknownJoint::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                               const norv::String& value)
{
    if (name == "Type") {
        // A second kind would leave the first behind, half read.
        if (delegate_ != nullptr)
            return false;
        const auto* row = norv::lookup_word(joint_type_names, value.data(), value.data() + value.size());
        if (row == nullptr)
            return false;
        delegate_ = MakeKind(row->value, world_);
        if (delegate_ == nullptr)
            return false;
        // Attributes read before "Type" went to this wrapper's own base, so the delegate takes the
        // links over from it.
        delegate_->TakeLinks(*this);
        return true;
    }
    // "Type" is handled above, so the delegate never sees it.
    if (delegate_ != nullptr)
        return delegate_->OnAttribute(parser, name, value);
    return Joint::OnAttribute(parser, name, value);
}

bool UnknownJoint::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (delegate_ != nullptr)
        return delegate_->OnNode(parser, name);
    return Joint::OnNode(parser, name);
}

} // namespace physics
