#pragma once
// A loaded animation: the "Animation" element, the root of ".anim" files.
// Channels of four value kinds and command tracks, bound once to a tree of
// nodes by name paths, then moved through time: set to a time, advanced by a
// frame's time with clamping to its ends, or advanced in a loop. Main thread
// only.

#include "norv/animate/command.h"
#include "norv/animate/object.h"
#include "norv/animate/primitive_animation.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::animate {

class Animation : public xml::ObjectANSI {
public:
    Animation() = default;
    // Channels and tracks keep their paths and envelopes, and aim at the same
    // targets; speed, length and time are copied. The copy is not bound, so
    // it is bound to a tree of its own.
    Animation(const Animation& other);
    Animation& operator=(const Animation& other);

    // "Speed".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;
    // "double", "MathVector3f", "WString", "FilesystemString", "Commands", and
    // "Animation", which adds to this one.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    // The length becomes the latest end of a channel or track.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

    void set_speed(float speed) { speed_ = speed; }
    // Every channel writes its value at t, in the order double, 3-vector,
    // string, path channels, then the command tracks fire.
    void set_time(double t);
    // Moves by speed x dt, clamped to [0, length]. Answers the time that fell
    // beyond an end: positive past the end, negative before the start. A step
    // that is not finite is ignored (nothing moves; the answer is 0).
    double advance(double dt);
    // Moves by speed x dt, wrapped into the length, and answers the number of
    // whole lengths passed. An animation of no length is left alone and
    // answers 1; a step that is not finite is ignored and answers 0.
    int advance_looped(double dt);
    void set_progress(double fraction) { set_time(length_ * fraction); }

    // Finds every channel's and track's target from root and rewinds to 0;
    // true when all were found. The ones not found stay idle while the others
    // run. Binding again only rewinds, and answers true.
    bool bind(Node& root, bool recursive);

    double get_speed() const { return speed_; }
    double get_length() const { return length_; }
    double get_time() const { return time_; }

private:
    PrimitiveAnimationGroup<double> numbers_;
    PrimitiveAnimationGroup<math::Vector3<float>> vectors_;
    PrimitiveAnimationGroup<WString> strings_;
    PrimitiveAnimationGroup<FilesystemString> paths_;
    Commands commands_;
    double speed_ = 1.0;
    double length_ = 0.0;
    double time_ = 0.0;
    bool bound_ = false;
};

} // namespace norv::animate
