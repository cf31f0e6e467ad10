#pragma once
// The event keys of a particle system: each "AlphaEvent", "ColorEvent",
// "SizeEvent", "RotationEvent", "TorqueEvent", "VelocityEvent" or
// "GravityEvent" element is one key, at a particle age, of the track of its
// kind. Every frame a live particle takes its value from the keys around its
// age: it sets a field or moves one by a rate times the frame time.

#include <vector>

#include "norv/lib3d/particles/counted.h"
#include "norv/lib3d/particles/particle.h"
#include "norv/xml/object.h"

namespace norv::lib3d::particles {

class Event;

struct EventKey {
    float time = 0;
    // One reference held by the track.
    Event* event = nullptr;
};

// Sorted by ascending time.
using Track = std::vector<EventKey>;

class Event : public xml::ObjectANSI, public Counted {
public:
    explicit Event(EventKind kind);

    // The kind an element name makes; false for other names.
    static bool kind_of(const String& element, EventKind* kind);

    EventKind get_kind() const { return kind_; }
    float get_time() const { return time_; }
    bool is_relative() const { return relative_; }
    bool has_random() const { return has_random_; }
    const math::Vector3<float>& get_value() const { return value_; }
    bool is_affected_by_rotation() const { return affected_by_rotation_; }

    // A new random offset for one particle.
    std::unique_ptr<RandomDraw> draw() const;
    // The value combined with a draw (its own or one lent by an earlier key).
    math::Vector3<float> combined(const RandomDraw& draw) const;

    // "Time", "Relative", "Value", "RandomMin", "RandomMax" and the kind's
    // own flags; a random range is not read for gravity. Values that are not
    // finite are refused.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    EventKind kind_;
    float time_ = 0;
    bool relative_ = true;
    // Floats use x, sizes x and y.
    math::Vector3<float> value_;
    bool has_random_ = false;
    math::Vector3<float> random_min_;
    math::Vector3<float> random_max_;
    bool homogeneous_ = false;
    bool rotation_random_ = false;
    bool affected_by_rotation_ = false;
};

// Puts the key in its place; a key at the same time (within a float step)
// takes the event instead, releasing the one it held. The track takes the
// caller's reference.
void insert_key(Track& track, float time, Event* event);

// Applies the track to a live particle of its age for a frame of dt.
void apply_track(const Track& track, Particle& particle, float dt);

} // namespace norv::lib3d::particles
