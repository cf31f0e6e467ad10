#pragma once
// A light of a frame, as a light node hands it to the render context.

#include <cstdint>

#include "norv/math/vector3.h"

namespace norv::lib3d {

enum class LightKind : std::uint8_t {
    point = 0,
    directional = 1,
};

// "CONSTANT", "LINEAR", "QUADRATIC" in scene files.
enum class Attenuation : std::int32_t {
    constant = 0,
    linear = 1,
    quadratic = 2,
};

struct RenderLight {
    LightKind kind = LightKind::point;
    math::Vector3<float> diffuse;
    math::Vector3<float> specular;
    // World position of a point light.
    math::Vector3<float> position;
    // World direction of a directional light.
    math::Vector3<float> direction;
    double intensity = 0;
    // Set when the context is sorted, from the attenuation.
    double range = 0;
    Attenuation attenuation = Attenuation::constant;
    double shadow_priority = 0;
    // Constant, linear and quadratic factors; set when the context is sorted.
    math::Vector3<float> attenuation_factors;
};

} // namespace norv::lib3d
