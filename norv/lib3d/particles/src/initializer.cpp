/*
 * Gives a particle its starting values, one field per object: a base plus a random offset between
 * a minimum and a maximum. The element name picks the kind through kind_of, OnAttribute then fills
 * the base and the range, and apply writes the matching field of the particle's state. The kind
 * fixes both how many numbers an attribute holds and which components apply reads, so width_of and
 * apply have to agree.
 */
#include "norv/lib3d/particles/initializer.h"

#include "norv/lib3d/particles/random.h"
#include "norv/math/random.h"
#include "particle_values.h"

namespace norv::lib3d::particles {

namespace {

int width_of(Initializer::Kind kind)
{
    switch (kind) {
    case Initializer::Kind::origin:
    case Initializer::Kind::color:
        return 3;
    case Initializer::Kind::size:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// Leaves *kind untouched when the name is not in the table.
bool Initializer::kind_of(const String& element, Kind* kind)
{
    static const struct {
        const char* name;
        Kind kind;
    } names[] = {{"StartOrigin", Kind::origin},
                 {"StartSize", Kind::size},
                 {"StartColor", Kind::color},
                 {"StartAngle", Kind::angle},
                 {"StartAlpha", Kind::alpha}};
    for (const auto& entry : names) {
        if (element == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

void Initializer::apply(Particle& particle) const
{
    ParticleState& state = particle.state;
    switch (kind_) {
    case Kind::origin:
        state.position = base_ + random3(random_min_, random_max_);
        break;
    case Kind::size:
        // One draw from the x range moves both sides equally: base (1, 2) with a draw of 0.5 gives
        // (1.5, 2.5). Otherwise each side has its own range.
        if (homogeneous_) {
            const float r = random_min_.x + (random_max_.x - random_min_.x) * random_unit();
            state.size = {base_.x + r, base_.y + r};
        } else {
            const math::Vector2<float> r = math::random({random_min_.x, random_min_.y}, {random_max_.x, random_max_.y});
            state.size = {base_.x + r.x, base_.y + r.y};
        }
        break;
    case Kind::color:
        state.colour = base_ + clamp01(random3(random_min_, random_max_));
        break;
    case Kind::angle:
        state.angle = base_.x + random_min_.x + (random_max_.x - random_min_.x) * random_unit();
        break;
    case Kind::alpha:
        state.alpha = base_.x + random_min_.x + (random_max_.x - random_min_.x) * random_unit();
        break;
    }
}

bool Initializer::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    const int width = width_of(kind_);
    if (name == "Base")
        return read_values(value, width, &base_);
    if (name == "RandomMin")
        return read_values(value, width, &random_min_);
    if (name == "RandomMax")
        return read_values(value, width, &random_max_);
    // Refused for the other kinds, because only the size branch of apply reads the flag.
    if (name == "Homogeneous" && kind_ == Kind::size)
        return converter::convert(value, &homogeneous_);
    return false;
}

} // namespace norv::lib3d::particles
