#pragma once
// The "Joint" element: its "Type" picks the kind, which is made in the same
// world and takes over everything read before and after. The world deletes
// this wrapper once the element is read; the kind stays.

#include "physics/joint.h"

namespace physics {

class UnknownJoint : public Joint {
public:
    explicit UnknownJoint(World* world);

    // "Joint".
    static const norv::Atom& ElementName();

    // "Type" once: "Revolute", "Distance" or "Mouse"; the other words of the
    // table name kinds that are not made, and are refused.
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    // Null until "Type" is read; owned by the world.
    Joint* GetDelegate() const { return delegate_; }

protected:
    b2JointDef* Definition() override { return nullptr; }
    bool Prepare() override { return false; }

private:
    Joint* delegate_ = nullptr;
};

} // namespace physics
