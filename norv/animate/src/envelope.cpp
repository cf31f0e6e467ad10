/*
 * Evaluates envelopes whose keys carry their own segment's shape. The base class places the time,
 * and the placed key alone then gives the value, apart from the rise that OFFSET adds.
 */
#include "norv/animate/envelope.h"

#include <type_traits>

namespace norv::animate {

template <class T>
T Envelope<T>::get_value(double time) const
{
    using Kind = typename EnvelopeBase<Key<T>>::Placement::Kind;
    // The last key's own time already falls to the post behaviour, so REPEAT shows the first key's
    // value there.
    const auto at = this->place(time, false);
    if (at.kind == Kind::none)
        return T();
    const Key<T>& key = this->get_keys()[at.key];
    if constexpr (std::is_same_v<T, WString> || std::is_same_v<T, FilesystemString>) {
        return key.value;
    } else {
        switch (at.kind) {
        case Kind::none:
        case Kind::hold:
            break;
        case Kind::extend:
            return key.value + key.linear * (at.time - key.time);
        case Kind::inside: {
            const float h = at.time - key.time;
            // Horner form of the cubic in the time since the key: value 1, linear 2, quadratic 3,
            // cubic 0 and h 2 give 1 + (2 + 3 * 2) * 2 = 17.
            return this->add_periods(key.value + (key.linear + (key.quadratic + key.cubic * h) * h) * h, at.periods);
        }
        }
        return key.value;
    }
}

template class Envelope<float>;
template class Envelope<math::Vector3<float>>;
template class Envelope<WString>;
template class Envelope<FilesystemString>;

} // namespace norv::animate
