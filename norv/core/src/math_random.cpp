/*
 * Scales two platform random draws into a vector between min and max, each axis on its own.
 */
#include "norv/math/random.h"

#include "platform/random.h"

namespace norv::math {

Vector2<float> random(const Vector2<float>& min, const Vector2<float>& max)
{
    constexpr auto top = static_cast<float>(platform::rand15_max);
    // y takes the first draw and x the second; swapping them changes the points a given random
    // sequence yields.
    const auto ry = static_cast<float>(platform::rand15());
    const auto rx = static_cast<float>(platform::rand15());
    return {min.x + (max.x - min.x) * rx / top, min.y + (max.y - min.y) * ry / top};
}

} // namespace norv::math
