#pragma once
// Shakes a node: each step puts its x and y at a random point within the
// amplitude around a centre, leaving its depth. A looping shake keeps its
// full amplitude; otherwise the amplitude falls linearly to 0 (decay) or
// swells and fades along half a sine. The centre and the output are the
// caller's and must outlive the animation; the output may be null.

#include "norv/math/vector2.h"
#include "quobble/kit/node_animation.h"

class ShakeAnimation : public NodeAnimation {
public:
    ShakeAnimation(norv::lib3d::node::Node* node, float duration, float amplitude,
                   const norv::math::Vector2<float>* centre, norv::math::Vector2<float>* output, bool decay,
                   bool delete_node = false);

    // Draws from the engine's generator, y first.
    void Apply(float progress) override;

private:
    float Envelope() const;

    float amplitude_;
    const norv::math::Vector2<float>* centre_;
    norv::math::Vector2<float>* output_;
    bool decay_;
};
