#pragma once
// The world file that asks the most of a step: as many bodies as a file may
// hold piled on one spot, every one touching every other, so the contacts and
// the time-of-impact sweeps of bullets and of bodies against static ones are
// as many as they can be; the joints between them and the iterations at their
// limits too. With World::max_loaded_bullets bullets it is the worst world
// the loader accepts; with one more it is refused.

#include <cstddef>
#include <string>

#include "physics/world.h"

namespace physics::testing_support {

// Static boxes under the pile; more static ones leave fewer bodies to sweep
// against them, fewer leave fewer sweeps per body.
constexpr std::size_t piled_statics = 16;

inline std::string piled_world(std::size_t bullets)
{
    const std::string iterations = std::to_string(World::max_iterations);
    std::string xml = "<World Gravity=\"0 -10\" VelocityIterations=\"" + iterations + "\" PositionIterations=\"" +
                      iterations + "\">";
    for (std::size_t i = 0; i < piled_statics; ++i)
        xml += "<Box Size=\"200 20\"/>";
    const std::size_t dynamic = World::max_loaded_bodies - piled_statics;
    for (std::size_t i = 0; i < dynamic; ++i) {
        xml += "<Circle Name=\"d" + std::to_string(i) + "\" Radius=\"5\"><BodyType Value=\"DynamicBody\"/>";
        if (i < bullets)
            xml += "<Bullet Value=\"true\"/>";
        xml += "</Circle>";
    }
    // Each body to others spread over the pile, never to itself.
    for (std::size_t j = 0; j < World::max_loaded_joints; ++j) {
        const std::size_t a = j % dynamic;
        const std::size_t b = (a + 1 + j / dynamic) % dynamic;
        xml += "<DistanceJoint><BodyA Value=\"d" + std::to_string(a) + "\"/><BodyB Value=\"d" + std::to_string(b) +
               "\"/><CollideConnected Value=\"true\"/></DistanceJoint>";
    }
    return xml + "</World>";
}

} // namespace physics::testing_support
