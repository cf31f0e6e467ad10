// A track applied to one particle: the keys around its age, their values for
// this particle (with its random draws) and the ramp between them.

#include "norv/lib3d/particles/event.h"

namespace norv::lib3d::particles {

namespace {

using Vector = math::Vector3<float>;

constexpr float radians_per_degree = 3.141592653589793f / 180.0f;

// Draws once for each pair of particle and event, then returns the same draw until the particle is
// reset, so a random value does not jitter from step to step.
const RandomDraw& draw_for(const Event& event, Particle& particle)
{
    std::unique_ptr<RandomDraw>& draw = particle.randoms[&event];
    if (!draw)
        draw = event.draw();
    return *draw;
}

// The value of key index for the particle: its own draw, else an earlier
// key's draw lent to a relative key, else the plain value.
Vector value_of(const Track& track, std::size_t index, Particle& particle)
{
    const Event& event = *track[index].event;
    if (event.has_random())
        return event.combined(draw_for(event, particle));
    if (!event.is_relative() || index == 0)
        return event.get_value();
    // Searches backwards for the nearest key with a random range. If key 0 is random and keys 1
    // and 2 are relative without a range, both use key 0's draw and keep the same deviation.
    for (std::size_t earlier = index; earlier-- > 0;) {
        const Event& lender = *track[earlier].event;
        if (lender.has_random()) {
            // A copy, because the lender's entry in the map goes on owning the original.
            auto kept = std::make_unique<RandomDraw>(draw_for(lender, particle));
            const Vector value = event.combined(*kept);
            particle.randoms[&event] = std::move(kept);
            return value;
        }
    }
    return event.get_value();
}

// The key's time tells whether the stored value still belongs to this key, so value_of runs only
// when the particle moves on to another key. The result is a copy that callers may blend without
// changing the cache.
Vector cached(const Track& track, std::size_t index, Particle& particle, Vector& value, float& time)
{
    if (time != track[index].time) {
        value = value_of(track, index, particle);
        time = track[index].time;
    }
    return value;
}

// Gravity, torque and velocity do not get here: apply_track handles them as rates, so the default
// stands for the angle.
Vector field(const ParticleState& state, EventKind kind)
{
    switch (kind) {
    case EventKind::alpha:
        return {state.alpha, 0, 0};
    case EventKind::color:
        return state.colour;
    case EventKind::size:
        return {state.size.x, state.size.y, 0};
    default:
        return {state.angle, 0, 0};
    }
}

void set_field(ParticleState& state, EventKind kind, const Vector& value)
{
    switch (kind) {
    case EventKind::alpha:
        state.alpha = value.x;
        break;
    case EventKind::color:
        state.colour = value;
        break;
    case EventKind::size:
        state.size = {value.x, value.y};
        break;
    default:
        state.angle = value.x;
        break;
    }
}

} // namespace

void apply_track(const Track& track, Particle& particle, float dt)
{
    if (track.empty())
        return;
    const float age = particle.age;
    std::size_t current = 0;
    bool has_next = false;
    // Stops at the last key that is not later than the age; with keys at 0, 1 and 2, age 1 already
    // selects the second.
    while (current + 1 < track.size() && track[current + 1].time <= age)
        ++current;
    // While even the first key lies ahead there is no pair to blend. Otherwise the next key is
    // later than the age, which keeps the ramp's divisor above zero: age 1.5 between keys at 1 and
    // 2 gives 0.5.
    if (track[current].time <= age)
        has_next = current + 1 < track.size();
    const EventKey& key = track[current];
    const EventKind kind = key.event->get_kind();
    const Event* next = has_next ? track[current + 1].event : nullptr;
    const float ramp = has_next ? (age - key.time) / (track[current + 1].time - key.time) : 0;

    // Gravity uses the events' plain values, so it needs neither draws nor the cache.
    if (kind == EventKind::gravity) {
        Vector rate = key.event->get_value();
        if (next != nullptr && next->is_relative())
            rate = rate + (next->get_value() - rate) * ramp;
        particle.state.position = particle.state.position + rate * dt;
        return;
    }
    EventCache& cache = particle.caches[static_cast<int>(kind)];
    Vector value = cached(track, current, particle, cache.current, cache.current_time);
    const bool sets_field = kind != EventKind::torque && kind != EventKind::velocity;
    // Before the first key the value runs from the emitted one towards the key's: at age 0.5 with
    // the key at 2, a quarter of the way. It starts from particle.start because the current state
    // already holds the previous step's blend.
    if (sets_field && key.time > age) {
        const Vector start = field(particle.start, kind);
        value = start + (value - start) * (age / key.time);
    }
    // Only a relative next key is blended towards; any other takes effect at once when its time
    // comes.
    if (next != nullptr && next->is_relative()) {
        const Vector target = cached(track, current + 1, particle, cache.next, cache.next_time);
        value = value + (target - value) * ramp;
    }
    if (sets_field) {
        set_field(particle.state, kind, value);
    } else if (kind == EventKind::torque) {
        particle.state.angle += value.x * dt;
    } else {
        // The rotation uses the angle as the tracks applied earlier in this step have left it.
        if (key.event->is_affected_by_rotation())
            value = math::Matrix4<float>::rotation({0, 0, particle.state.angle * radians_per_degree}) * value;
        particle.state.position = particle.state.position + value * dt;
    }
}

} // namespace norv::lib3d::particles
