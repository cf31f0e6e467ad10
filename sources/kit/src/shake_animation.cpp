/*
 * Shakes a node by placing it at random points in a square around a centre, keeping its z. An
 * envelope over time sets the size of the square.
 */
#include "quobble/kit/shake_animation.h"

#include <cmath>

#include "norv/math/random.h"

ShakeAnimation::ShakeAnimation(norv::lib3d::node::Node* node, float duration, float amplitude,
                               const norv::math::Vector2<float>* centre, norv::math::Vector2<float>* output,
                               bool decay, bool delete_node)
    : NodeAnimation(node, duration, delete_node), amplitude_(amplitude), centre_(centre), output_(output),
      decay_(decay)
{
}

float ShakeAnimation::Envelope() const
{
    if (IsLooping())
        return 1.0f;
    // A shake of no duration is at its end.
    const float elapsed = GetDuration() > 0.0f ? GetTime() / GetDuration() : 1.0f;
    // Halfway through, a decaying shake is at 0.5 on its straight way down, while the other kind
    // is at its peak of about 1.
    return decay_ ? 1.0f - elapsed : std::sin(elapsed * 3.1415f);
}

void ShakeAnimation::Apply(float)
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    const float reach = amplitude_ * Envelope();
    // The centre is read through its pointer at each step, so it may move, but it must not be null
    // and must outlive the shake.
    const norv::math::Vector2<float> point =
        norv::math::random({centre_->x - reach, centre_->y - reach}, {centre_->x + reach, centre_->y + reach});
    node->set_position({point.x, point.y, node->get_position().z});
    if (output_ != nullptr)
        *output_ = point;
}
