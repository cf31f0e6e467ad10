#pragma once
// Checks that keep bad values away from Box2D, whose build asserts on them
// (and so ends the process) instead of failing.

#include <box2d/box2d.h>

#include "norv/core/basic_string.h"

namespace physics::checks {

inline bool Finite(float value)
{
    return b2IsValid(value);
}

inline bool Finite(const b2Vec2& v)
{
    return v.IsValid();
}

// A shape that a body can hold whatever its type: a circle of positive radius,
// a convex polygon of visible area, and with density a mass and an inertia
// about the centre of mass that single precision still tells from zero.
bool ShapeIsSound(const b2Shape& shape, float density);

// Refusals of bad values name their reason in the log, when one exists, and
// answer false.
bool Refuse(const norv::String& element, const char* reason);

} // namespace physics::checks
