#pragma once
// Holds body B by the point that lay at the target when the joint was made,
// and pulls that point towards the target, which may move, like a soft spring
// (5 Hz, damping ratio 0.7 unless told otherwise) with at most its maximum
// force.

#include <memory>

#include "norv/math/vector2.h"
#include "physics/joint.h"

struct b2MouseJointDef;

namespace physics {

class MouseJoint : public Joint {
public:
    explicit MouseJoint(World* world);
    ~MouseJoint() override;

    // "MouseJoint".
    static const norv::Atom& ElementName();

    // "Target", "MaxForce", "Frequency", "Damping".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    // Pixels; wakes the body. Ignored when not finite.
    void SetTarget(const norv::math::Vector2<float>& target);

protected:
    b2JointDef* Definition() override;
    bool Prepare() override;
    void RefreshSpring() override;

private:
    std::unique_ptr<b2MouseJointDef> def_;
    float frequency_ = 5.0f;
    float damping_ratio_ = 0.7f;
};

} // namespace physics
