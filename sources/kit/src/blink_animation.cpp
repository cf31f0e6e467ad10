#include "quobble/kit/blink_animation.h"

#include <cmath>

#include "quobble/kit/node_property.h"

BlinkAnimation::BlinkAnimation(norv::lib3d::node::Node* node, float duration, float period, bool delete_node)
    : NodeAnimation(node, duration, delete_node), period_(period)
{
}

void BlinkAnimation::Apply(float progress)
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    // The parity of the whole periods passed, taken in floating point so no
    // count is too large; without a period nothing flips.
    const double periods =
        period_ > 0.0f ? std::floor(static_cast<double>(GetDuration()) * progress / period_) : 0.0;
    ChangeIfDifferent(*node, SpecularLevelName(), std::fmod(periods, 2.0) == 1.0 ? 1.0 : 0.0);
}
