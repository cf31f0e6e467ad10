#include "quobble/blink_animation.h"

#include <cmath>

#include "quobble/node_property.h"

BlinkAnimation::BlinkAnimation(norv::lib3d::node::Node* node, float duration, float period, bool delete_node)
    : NodeAnimation(node, duration, delete_node), period_(period)
{
}

void BlinkAnimation::Apply(float progress)
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    // The parity of the whole periods passed, taken in floating point: a
    // period of 0 gives no number here instead of an undefined conversion.
    const double periods = std::floor(static_cast<double>(GetDuration()) * progress / period_);
    ChangeIfDifferent(*node, SpecularLevelName(), std::fmod(periods, 2.0) == 1.0 ? 1.0 : 0.0);
}
