#pragma once
// Keeps two bodies at a distance: rigidly at frequency 0, else as a spring
// with that frequency and damping ratio that rests at its length.

#include <memory>

#include "norv/math/vector2.h"
#include "physics/joint.h"

struct b2DistanceJointDef;

namespace physics {

class DistanceJoint : public Joint {
public:
    // Rest length 1 m, anchors at the bodies' origins, rigid.
    explicit DistanceJoint(World* world);
    // Between the nodes, anchored at two world points (pixels); the rest
    // length is their distance moved into [minimum, maximum] (pixels). Made in
    // Box2D by Create.
    DistanceJoint(World* world, Node* a, Node* b, const norv::math::Vector2<float>& anchor_a,
                  const norv::math::Vector2<float>& anchor_b, float minimum, float maximum);
    ~DistanceJoint() override;

    // "DistanceJoint".
    static const norv::Atom& ElementName();

    // "Length", "FrequencyHz", "DampingRatio", "LocalAnchorA", "LocalAnchorB".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    // Set before Create.
    void SetFrequencyHz(float frequency) { frequency_ = frequency; }
    void SetDampingRatio(float ratio) { damping_ratio_ = ratio; }
    float GetFrequencyHz() const { return frequency_; }
    float GetDampingRatio() const { return damping_ratio_; }
    // Metres.
    float GetRestLength() const;

protected:
    b2JointDef* Definition() override;
    bool Prepare() override;
    void RefreshSpring() override;

private:
    std::unique_ptr<b2DistanceJointDef> def_;
    float frequency_ = 0;
    float damping_ratio_ = 0;
};

} // namespace physics
