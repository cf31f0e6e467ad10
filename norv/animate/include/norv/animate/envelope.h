#pragma once
// The "Envelope" element: a cubic polynomial per key for numbers and
// 3-vectors, a value that switches in steps for strings and paths. A segment
// uses only its first key's coefficients, so segments need not join.

#include "norv/animate/envelope_base.h"
#include "norv/animate/key.h"

namespace norv::animate {

template <class T>
class Envelope : public EnvelopeBase<Key<T>> {
public:
    // The time is taken as a float. Zero (or empty) without keys, the key's
    // value for every time with one key. Strings and paths hold a key's value
    // up to and including the next key's time; for them LINEAR holds like
    // CONSTANT and OFFSET repeats like REPEAT.
    T get_value(double time) const;
};

extern template class Envelope<float>;
extern template class Envelope<math::Vector3<float>>;
extern template class Envelope<WString>;
extern template class Envelope<FilesystemString>;

} // namespace norv::animate
