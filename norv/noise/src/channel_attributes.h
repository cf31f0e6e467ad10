#pragma once
// The attributes every channel answers, with their defaults and clamps.

#include "norv/core/atom.h"
#include "norv/math/vector3.h"

namespace norv::noise {

namespace attributes {
const Atom& volume();
const Atom& loop();
const Atom& pan();
const Atom& min_distance();
const Atom& max_distance();
const Atom& position();
const Atom& speed();
// Interned beside the others; no channel takes it.
const Atom& pitch();
} // namespace attributes

enum class Setting { none, volume, loop, pan, min_distance, max_distance, position, speed };

struct ChannelSettings {
    double volume = 1.0;
    bool loop = true;
    double pan = 0.0;
    double min_distance = 1.0;
    double max_distance = 1000000.0;
    math::Vector3<float> position;
    math::Vector3<float> speed;

    // Stores the value under its name and answers whether the name is one of
    // these. `changed` tells which setting now holds a new value: none for
    // the value already held ("Volume" clamped to [0, 1], vectors within
    // their tolerance). Values that are not finite are refused.
    bool change(const Atom& name, double value, Setting& changed);
    bool change(const Atom& name, const math::Vector3<float>& value, Setting& changed);
    // Only "Volume" is readable.
    bool get(const Atom& name, double& value) const;
};

} // namespace norv::noise
