/*
 * Random numbers for the initializers, built on the platform's 15-bit generator.
 */
#include "norv/lib3d/particles/random.h"

#include <algorithm>

#include "platform/random.h"

namespace norv::lib3d::particles {

float random_unit()
{
    return static_cast<float>(platform::rand15()) / static_cast<float>(platform::rand15_max);
}

math::Vector3<float> random3(const math::Vector3<float>& min, const math::Vector3<float>& max)
{
    // The draws go z, y, x; changing the order would give a repeated generator sequence different
    // vectors.
    const float uz = random_unit();
    const float uy = random_unit();
    const float ux = random_unit();
    return {min.x + (max.x - min.x) * ux, min.y + (max.y - min.y) * uy, min.z + (max.z - min.z) * uz};
}

math::Vector3<float> clamp01(const math::Vector3<float>& v)
{
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f), std::clamp(v.z, 0.0f, 1.0f)};
}

} // namespace norv::lib3d::particles
