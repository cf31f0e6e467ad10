#pragma once
// A channel: the "PrimitiveAnimation" element, which drives one property of
// its target with an envelope. T is the property's kind: double,
// math::Vector3<float>, WString or FilesystemString. Number channels evaluate
// float envelopes and write the value widened to double.

#include "norv/animate/envelope.h"
#include "norv/animate/envelope_tcb.h"
#include "norv/animate/object.h"
#include "norv/animate/target_path.h"
#include "norv/animate/tracks.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::animate {

// The envelopes a channel of kind T reads from its "Envelope" and its
// "EnvelopeTCB" child; strings and paths have no spline, so both of their
// children are plain envelopes.
template <class T>
struct ChannelEnvelopes;
template <>
struct ChannelEnvelopes<double> {
    using Plain = Envelope<float>;
    using Second = EnvelopeTCB<float>;
};
template <>
struct ChannelEnvelopes<math::Vector3<float>> {
    using Plain = Envelope<math::Vector3<float>>;
    using Second = EnvelopeTCB<math::Vector3<float>>;
};
template <>
struct ChannelEnvelopes<WString> {
    using Plain = Envelope<WString>;
    using Second = Envelope<WString>;
};
template <>
struct ChannelEnvelopes<FilesystemString> {
    using Plain = Envelope<FilesystemString>;
    using Second = Envelope<FilesystemString>;
};

template <class T>
class PrimitiveAnimation : public xml::ObjectANSI {
public:
    static constexpr const char* element = "PrimitiveAnimation";

    // "Target": the path of node names; "Param": the property's name.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;
    // "Envelope", "EnvelopeTCB": the one given last is evaluated.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    bool bind(Node& root, bool recursive) { return target_.bind(root, recursive); }
    // Writes the value at t into the target, if there is one; a property the
    // target does not know is skipped, and so is a number or vector value
    // that is not finite.
    void set_time(double t);
    // The time of the last key of the envelope in use; 0 without keys.
    double get_length() const;

private:
    TargetPath target_;
    Atom param_;
    typename ChannelEnvelopes<T>::Plain envelope_;
    typename ChannelEnvelopes<T>::Second second_;
    bool use_second_ = false;
};

// The channels of one kind: the element "double", "MathVector3f", "WString"
// or "FilesystemString".
template <class T>
using PrimitiveAnimationGroup = Tracks<PrimitiveAnimation<T>>;

extern template class PrimitiveAnimation<double>;
extern template class PrimitiveAnimation<math::Vector3<float>>;
extern template class PrimitiveAnimation<WString>;
extern template class PrimitiveAnimation<FilesystemString>;

} // namespace norv::animate
