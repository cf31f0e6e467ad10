/*
 * Evaluates a spline whose tangents come from neighbouring keys. The base class places the time;
 * inside the range hermite() blends the segment's two values with outgoing() and incoming(), and
 * beyond it extend() follows the end tangent. Tangents are measured per segment, not per unit of
 * time.
 */
#include "norv/animate/envelope_tcb.h"

#include "norv/core/converter.h"

namespace norv::animate {

template <class T>
bool EnvelopeTCB<T>::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text)
{
    if (name == "LoopKeys")
        return converter::convert(text, &loop_keys_);
    return EnvelopeBase<KeyTCB<T>>::OnAttribute(parser, name, text);
}

template <class T>
T EnvelopeTCB<T>::get_value(double time) const
{
    using Kind = typename EnvelopeBase<KeyTCB<T>>::Placement::Kind;
    // The last key's own time counts as inside, so the curve ends exactly on that key's value
    // whatever the post behaviour.
    const auto at = this->place(time, true);
    switch (at.kind) {
    case Kind::none:
        return T();
    case Kind::hold:
        break;
    case Kind::extend:
        return extend(at.key, at.time);
    case Kind::inside:
        return this->add_periods(hermite(at.key, at.time), at.periods);
    }
    return this->get_keys()[at.key].value;
}

template <class T>
T EnvelopeTCB<T>::outgoing(std::size_t i) const
{
    const std::vector<KeyTCB<T>>& keys = this->get_keys();
    const KeyTCB<T>& key = keys[i];
    const float tension = 1.0f - static_cast<float>(key.tension);
    const float continuity = static_cast<float>(key.continuity);
    const float bias = static_cast<float>(key.bias);
    const T ahead = (keys[i + 1].value - key.value) * (tension * (1.0f - continuity) * (1.0f - bias));
    // The first key of an open curve has nothing behind it, so its one difference is used whole,
    // not halved.
    if (i == 0 && !loop_keys_)
        return ahead;
    // In a loop the last key repeats the first, so the neighbour across the seam is the one before
    // the last: key 3 of keys 0 to 4.
    const std::size_t previous = i > 0 ? i - 1 : keys.size() - 2;
    const T behind = (key.value - keys[previous].value) * (tension * (1.0f + continuity) * (1.0f + bias));
    return (behind + ahead) * 0.5f;
}

template <class T>
T EnvelopeTCB<T>::incoming(std::size_t i) const
{
    const std::vector<KeyTCB<T>>& keys = this->get_keys();
    const KeyTCB<T>& key = keys[i + 1];
    const float tension = 1.0f - static_cast<float>(key.tension);
    const float continuity = static_cast<float>(key.continuity);
    const float bias = static_cast<float>(key.bias);
    // Continuity enters with the opposite signs to outgoing(): at 0 both tangents of an inner key
    // agree, any other value can bend the curve there.
    const T behind = (key.value - keys[i].value) * (tension * (1.0f - continuity) * (1.0f + bias));
    const bool last = i + 2 >= keys.size();
    if (last && !loop_keys_)
        return behind;
    // Key 0 equals the last key in a loop, so the next distinct neighbour is key 1.
    const std::size_t next = last ? 1 : i + 2;
    const T ahead = (keys[next].value - key.value) * (tension * (1.0f + continuity) * (1.0f - bias));
    return (ahead + behind) * 0.5f;
}

template <class T>
T EnvelopeTCB<T>::hermite(std::size_t i, float t) const
{
    const std::vector<KeyTCB<T>>& keys = this->get_keys();
    const KeyTCB<T>& from = keys[i];
    const KeyTCB<T>& to = keys[i + 1];
    // Key times return the stored value without rounding. With ascending keys this also keeps a
    // segment of no length away from the division below.
    if (t == from.time)
        return from.value;
    if (t == to.time)
        return to.value;
    const float s = (t - from.time) / (to.time - from.time);
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights; halfway, at s = 0.5, they are 0.5 and 0.5 for the values, 0.125 and -0.125
    // for the tangents.
    return from.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + outgoing(i) * (s3 - 2.0f * s2 + s) +
           to.value * (3.0f * s2 - 2.0f * s3) + incoming(i) * (s3 - s2);
}

template <class T>
T EnvelopeTCB<T>::extend(std::size_t key, float t) const
{
    const std::vector<KeyTCB<T>>& keys = this->get_keys();
    const std::size_t segment = key == 0 ? 0 : key - 1;
    const KeyTCB<T>& end = keys[key];
    const float span = keys[segment + 1].time - keys[segment].time;
    // A segment of no length has no slope to follow.
    if (span == 0.0f)
        return end.value;
    // The first key continues the way its segment leaves it, the last key the way its segment
    // arrives.
    const T tangent = key == 0 ? outgoing(segment) : incoming(segment);
    // Dividing by the span turns the tangent into a slope over time: value 10, tangent 4 and span
    // 2 give 12 one unit past the last key.
    return end.value + tangent * ((t - end.time) / span);
}

template class EnvelopeTCB<float>;
template class EnvelopeTCB<math::Vector3<float>>;

} // namespace norv::animate
