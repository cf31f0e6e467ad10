#pragma once
// The start initialisers of a particle system: "StartOrigin", "StartSize",
// "StartColor", "StartAngle" and "StartAlpha" set one field of a particle
// when it is emitted, a base value plus a random offset.

#include "norv/lib3d/particles/counted.h"
#include "norv/lib3d/particles/particle.h"
#include "norv/xml/object.h"

namespace norv::lib3d::particles {

class Initializer : public xml::ObjectANSI, public Counted {
public:
    enum class Kind { origin, size, color, angle, alpha };

    explicit Initializer(Kind kind) : kind_(kind) {}

    // The kind an element name makes; false for other names.
    static bool kind_of(const String& element, Kind* kind);

    void apply(Particle& particle) const;

    // "Base", "RandomMin", "RandomMax" of the kind's type (finite values
    // only); "Homogeneous" for sizes.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    Kind kind_;
    // Floats use x, sizes x and y.
    math::Vector3<float> base_;
    math::Vector3<float> random_min_;
    math::Vector3<float> random_max_;
    bool homogeneous_ = false;
};

} // namespace norv::lib3d::particles
