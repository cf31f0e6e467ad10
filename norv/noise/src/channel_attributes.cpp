/*
 * Holds the shared attribute names and the settings stored under them. A change first refuses
 * values that are not finite, then finds the field by name, stores the value and reports through
 * `changed` which setting the caller has to act on. The return value only tells whether the change
 * was accepted, so true can come with Setting::none.
 */
#include "channel_attributes.h"

#include <algorithm>
#include <cmath>

namespace norv::noise {

namespace attributes {
// Interned once, on first use.
const Atom& volume()
{
    // Being local to the function, the atom is ready even for a caller that runs during static
    // initialisation.
    static const Atom atom("Volume");
    return atom;
}
const Atom& loop()
{
    static const Atom atom("Loop");
    return atom;
}
const Atom& pan()
{
    static const Atom atom("Pan");
    return atom;
}
const Atom& min_distance()
{
    static const Atom atom("MinDistance");
    return atom;
}
const Atom& max_distance()
{
    static const Atom atom("MaxDistance");
    return atom;
}
const Atom& position()
{
    static const Atom atom("Position");
    return atom;
}
const Atom& speed()
{
    static const Atom atom("Speed");
    return atom;
}
const Atom& pitch()
{
    static const Atom atom("Pitch");
    return atom;
}
} // namespace attributes

bool ChannelSettings::change(const Atom& name, double value, Setting& changed)
{
    changed = Setting::none;
    // NaN would slip through the clamp below and then differ from every stored volume.
    if (!std::isfinite(value))
        return false;
    if (name == attributes::volume()) {
        const double clamped = std::clamp(value, 0.0, 1.0);
        // Compared after clamping: 1.5 on a volume of 1.0 clamps to 1.0, so the call answers true
        // and reports no change.
        if (clamped != volume) {
            volume = clamped;
            changed = Setting::volume;
        }
    } else if (name == attributes::loop()) {
        // Any non-zero number turns looping on, 0.5 and -1 included.
        loop = value != 0;
        changed = Setting::loop;
    } else if (name == attributes::pan()) {
        pan = value;
        changed = Setting::pan;
    } else if (name == attributes::min_distance()) {
        min_distance = value;
        changed = Setting::min_distance;
    } else if (name == attributes::max_distance()) {
        max_distance = value;
        changed = Setting::max_distance;
    } else {
        return false;
    }
    return true;
}

bool ChannelSettings::change(const Atom& name, const math::Vector3<float>& value, Setting& changed)
{
    changed = Setting::none;
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        return false;
    math::Vector3<float>* field = nullptr;
    Setting setting = Setting::none;
    if (name == attributes::position()) {
        field = &position;
        setting = Setting::position;
    } else if (name == attributes::speed()) {
        field = &speed;
        setting = Setting::speed;
    } else {
        return false;
    }
    // The comparison is with the last stored vector, so small steps that are not stored still add
    // up until they count as a change.
    if (!(*field == value)) {
        *field = value;
        changed = setting;
    }
    return true;
}

bool ChannelSettings::get(const Atom& name, double& value) const
{
    // On false the caller's value stays untouched.
    if (name != attributes::volume())
        return false;
    value = volume;
    return true;
}

} // namespace norv::noise
