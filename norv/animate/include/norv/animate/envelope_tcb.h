#pragma once
// The "EnvelopeTCB" element: a Kochanek-Bartels spline through the keys'
// values, shaped at each key by its tension, continuity and bias. With
// "LoopKeys" the list is a closed loop whose last key repeats its first, so
// the end keys take their neighbours from across the seam.

#include <cstddef>

#include "norv/animate/envelope_base.h"
#include "norv/animate/key.h"

namespace norv::animate {

template <class T>
class EnvelopeTCB : public EnvelopeBase<KeyTCB<T>> {
public:
    // "LoopKeys", then the shared attributes.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;

    // The time is taken as a float. Zero without keys, the key's value for
    // every time with one key. The curve passes through every key; the post
    // behaviour starts after the last key's time.
    T get_value(double time) const;

private:
    // Tangents of segment i, not scaled by its length: leaving key i and
    // arriving at key i + 1.
    T outgoing(std::size_t i) const;
    T incoming(std::size_t i) const;
    T hermite(std::size_t i, float t) const;
    // LINEAR beyond the end key: along the tangent of the end segment.
    T extend(std::size_t key, float t) const;

    bool loop_keys_ = false;
};

extern template class EnvelopeTCB<float>;
extern template class EnvelopeTCB<math::Vector3<float>>;

} // namespace norv::animate
