#pragma once
// One particle record of an emitter's array. The system emits and advances
// it; the emitter draws it.

#include <map>
#include <memory>

#include "norv/math/matrix4.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"

namespace norv::lib3d::particles {

class Event;

// The kinds of event tracks, in the order their kind atoms sort, which is
// the order they are applied in.
enum class EventKind { alpha, color, gravity, rotation, size, torque, velocity, count };

// A particle's own random offset for one event key, drawn once.
struct RandomDraw {
    math::Vector3<float> offset;
    // A velocity turned by random Euler angles instead of offset.
    bool rotates = false;
    math::Matrix4<float> rotation;
    // A size whose y offset is its x offset.
    bool homogeneous = false;
};

// The values of the keys in use for one kind; a time of -1 is not computed.
// Float kinds use x, sizes x and y.
struct EventCache {
    math::Vector3<float> current;
    float current_time = -1.0f;
    math::Vector3<float> next;
    float next_time = -1.0f;
};

struct ParticleState {
    math::Vector3<float> position;
    math::Vector2<float> size{1, 1};
    // Degrees about the quad's normal.
    float angle = 0;
    math::Vector3<float> colour{1, 1, 1};
    float alpha = 1;
};

struct Particle {
    // Back to the state of a record never emitted.
    void reset();

    std::map<const Event*, std::unique_ptr<RandomDraw>> randoms;
    bool alive = false;
    float age = 0;
    ParticleState state;
    // The values right after emission, where the event ramps start.
    ParticleState start;
    EventCache caches[static_cast<int>(EventKind::count)];
};

} // namespace norv::lib3d::particles
