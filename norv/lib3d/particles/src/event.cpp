/*
 * Reads the keys of a particle track from attributes, makes random offsets for them and keeps
 * tracks in time order. An event's kind decides how many components its values have, which flags
 * it accepts and how its random range is used. draw turns the range into one particle's offset,
 * and combined joins such a draw with the key's base value, so the randomness is kept outside the
 * event. insert_key hands a reference to the track, which releases it when another event replaces
 * that key.
 */
#include "norv/lib3d/particles/event.h"

#include "norv/lib3d/particles/random.h"
#include "norv/math/random.h"
#include "particle_values.h"

namespace norv::lib3d::particles {

namespace {

constexpr float degrees = 3.141592653589793f / 180.0f;

// Number of components read from "Value" and the random bounds; alpha, rotation and torque use x
// alone.
int width_of(EventKind kind)
{
    switch (kind) {
    case EventKind::color:
    case EventKind::velocity:
    case EventKind::gravity:
        return 3;
    case EventKind::size:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// Sets the values a key has when its element leaves them out. Gravity also starts as not relative,
// unlike the other kinds.
Event::Event(EventKind kind) : kind_(kind)
{
    if (kind == EventKind::alpha)
        value_.x = 1;
    if (kind == EventKind::gravity) {
        value_ = {0, -9.8f, 0};
        relative_ = false;
    }
}

bool Event::kind_of(const String& element, EventKind* kind)
{
    static const struct {
        const char* name;
        EventKind kind;
    } names[] = {{"AlphaEvent", EventKind::alpha},       {"ColorEvent", EventKind::color},
                 {"GravityEvent", EventKind::gravity},   {"RotationEvent", EventKind::rotation},
                 {"SizeEvent", EventKind::size},         {"TorqueEvent", EventKind::torque},
                 {"VelocityEvent", EventKind::velocity}};
    for (const auto& entry : names) {
        if (element == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    // The output is left untouched for an unknown name.
    return false;
}

std::unique_ptr<RandomDraw> Event::draw() const
{
    auto result = std::make_unique<RandomDraw>();
    switch (kind_) {
    case EventKind::size: {
        const math::Vector2<float> r =
            math::random({random_min_.x, random_min_.y}, {random_max_.x, random_max_.y});
        // A homogeneous size uses the x draw for both sides, so the particle grows by the same
        // amount each way.
        result->offset = {r.x, homogeneous_ ? r.x : r.y, 0};
        result->homogeneous = homogeneous_;
        break;
    }
    case EventKind::color:
        // The offset itself is clamped, so a component drawn as -0.3 becomes 0 and can never
        // darken the base colour.
        result->offset = clamp01(random3(random_min_, random_max_));
        break;
    case EventKind::velocity:
        result->offset = random3(random_min_, random_max_);
        if (rotation_random_) {
            result->rotates = true;
            // Here the three drawn numbers are Euler angles in radians rather than an amount to
            // add.
            result->rotation = math::Matrix4<float>::rotation(result->offset);
        }
        break;
    default:
        // With bounds 2 and 6, a draw of 0.25 gives 3.
        result->offset.x = random_min_.x + (random_max_.x - random_min_.x) * random_unit();
        break;
    }
    return result;
}

math::Vector3<float> Event::combined(const RandomDraw& draw) const
{
    // The draw decides, not this key's own flag, so a borrowed draw turns this key's value. The
    // turn changes the direction and keeps the speed.
    if (draw.rotates)
        return draw.rotation * value_;
    math::Vector3<float> offset = draw.offset;
    if (kind_ == EventKind::size && draw.homogeneous)
        offset.y = offset.x;
    return value_ + offset;
}

bool Event::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    const int width = width_of(kind_);
    if (name == "Time")
        return animate::read_finite(value, &time_);
    if (name == "Relative")
        return converter::convert(value, &relative_);
    if (name == "Value")
        return read_values(value, width, &value_);
    // For gravity the bounds fall through to the refusal at the end.
    if ((name == "RandomMin" || name == "RandomMax") && kind_ != EventKind::gravity) {
        math::Vector3<float>& bound = name == "RandomMin" ? random_min_ : random_max_;
        if (!read_values(value, width, &bound))
            return false;
        // Read after "RotationRandom", the bounds are Euler angles in degrees.
        if (rotation_random_)
            bound = bound * degrees;
        // One bound is enough to switch the random offset on; a value that fails to read does not.
        has_random_ = true;
        return true;
    }
    if (name == "Homogeneous" && kind_ == EventKind::size)
        return converter::convert(value, &homogeneous_);
    if (name == "RotationRandom" && kind_ == EventKind::velocity)
        return converter::convert(value, &rotation_random_);
    if (name == "AffectedByRotation" && kind_ == EventKind::velocity)
        return converter::convert(value, &affected_by_rotation_);
    // Also reached by a flag that belongs to another kind, such as "Homogeneous" on a colour key.
    return false;
}

void insert_key(Track& track, float time, Event* event)
{
    for (EventKey& key : track) {
        const float difference = key.time > time ? key.time - time : time - key.time;
        // The tolerance is absolute. From 2 upwards neighbouring floats lie further apart than
        // this, so there only equal times match.
        if (difference <= 1.1920929e-7f) {
            key.event->release();
            // The key keeps its old time, so the order of the track is not disturbed.
            key.event = event;
            return;
        }
    }
    auto place = track.begin();
    // Stops at the first later key: time 2 put into 0, 1, 3 lands before 3.
    while (place != track.end() && place->time <= time)
        ++place;
    track.insert(place, {time, event});
}

} // namespace norv::lib3d::particles
