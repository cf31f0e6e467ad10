#pragma once
// A bare Box2D world holding a copy of another's bodies, fixtures, masses
// and distance joints as they are now, with the same world settings: the
// floor a level's physics is measured against.

#include <memory>

#include <box2d/box2d.h>

namespace level_bench {

std::unique_ptr<b2World> CopyWorld(b2World& source);

// Bodies not asleep: a settled pile sleeps, and a sleeping body costs the
// step nearly nothing, so the benchmarks show how many they stepped.
double AwakeBodies(b2World& world);

} // namespace level_bench
