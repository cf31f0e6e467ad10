/*
 * Plays channel lists and command tracks on one shared clock. Parsing fills the five lists and
 * then caches the longest of their lengths; bind() finds the targets and shows the start.
 * advance() and advance_looped() turn a frame step into a time inside the animation, and
 * set_time() hands that time to the lists, the commands last.
 */
#include "norv/animate/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "norv/animate/read_finite.h"
#include "norv/xml/stream_resource.h"
#include "saturate.h"

namespace norv::animate {

Animation::Animation(const Animation& other) : xml::Object(other), xml::ObjectANSI(other)
{
    *this = other;
}

Animation& Animation::operator=(const Animation& other)
{
    numbers_ = other.numbers_;
    vectors_ = other.vectors_;
    strings_ = other.strings_;
    paths_ = other.paths_;
    commands_ = other.commands_;
    speed_ = other.speed_;
    length_ = other.length_;
    time_ = other.time_;
    // The copy has to search for its targets itself: its next bind() walks the tree instead of
    // only rewinding.
    bound_ = false;
    return *this;
}

bool Animation::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& text)
{
    return name == "Speed" && read_finite(text, &speed_);
}

bool Animation::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "double")
        return parser.ParseObject(numbers_);
    if (name == "MathVector3f")
        return parser.ParseObject(vectors_);
    if (name == "WString")
        return parser.ParseObject(strings_);
    if (name == "FilesystemString")
        return parser.ParseObject(paths_);
    if (name == "Commands")
        return parser.ParseObject(commands_);
    // A nested element of the same name loads into this object, so its tracks join the same lists.
    if (name == "Animation")
        return parser.ParseObject(*this);
    return false;
}

bool Animation::OnEndNode(xml::StreamResourceImpl&)
{
    // Taken over the whole lists, so it stays right when nested elements end first. Each list
    // answers at least 0, so the length is never negative.
    length_ = std::max({numbers_.get_length(), vectors_.get_length(), strings_.get_length(), paths_.get_length(),
                        commands_.get_length()});
    return true;
}

void Animation::set_time(double t)
{
    time_ = t;
    numbers_.set_time(t);
    vectors_.set_time(t);
    strings_.set_time(t);
    paths_.set_time(t);
    commands_.set_time(t);
}

double Animation::advance(double dt)
{
    const double step = speed_ * dt;
    // An infinite or NaN time would stay so for good.
    if (!std::isfinite(step))
        return 0.0;
    double t = step + time_;
    double beyond = 0.0;
    if (t > length_) {
        beyond = t - length_;
        t = length_;
    }
    if (t < 0.0) {
        beyond = t;
        t = 0.0;
    }
    set_time(t);
    return beyond;
}

int Animation::advance_looped(double dt)
{
    // Without a length there is no period to divide by; the time stays as it is.
    if (std::abs(length_) < std::numeric_limits<double>::epsilon())
        return 1;
    const double step = speed_ * dt;
    if (!std::isfinite(step))
        return 0;
    const double t = step + time_;
    // floor also wraps backward steps: with length 2, a time of 4.5 lands on 0.5 after 2 periods,
    // and -0.5 lands on 1.5 after -1, reported as 1.
    const double periods = std::floor(t / length_);
    // Rounding can leave the difference a hair outside the period.
    set_time(std::clamp(t - periods * length_, 0.0, length_));
    return std::abs(saturate_to_int(periods));
}

bool Animation::bind(Node& root, bool recursive)
{
    if (!bound_) {
        bound_ = true;
        bool all = numbers_.bind(root, recursive);
        // The call stands before the && so that this list is bound even when an earlier one
        // failed.
        all = vectors_.bind(root, recursive) && all;
        all = strings_.bind(root, recursive) && all;
        all = paths_.bind(root, recursive) && all;
        all = commands_.bind(root, recursive) && all;
        // Only after binding, so that the starting values reach the targets just found.
        set_time(0.0);
        return all;
    }
    set_time(0.0);
    return true;
}

} // namespace norv::animate
