#include "norv/math/bounding_sphere.h"

#include <algorithm>

namespace norv::math {

BoundingSphere BoundingSphere::transform(const Matrix4<float>& m) const
{
    // m without its translation: the translation by minus m's own
    // translation column, applied after m.
    Matrix4<float> linear;
    for (int row = 0; row < 3; ++row)
        linear(row, 3) = -m(row, 3);
    linear *= m;

    const Vector3<float> origin;
    const float x = (linear * Vector3<float>{radius, 0, 0}).distance(origin);
    const float y = (linear * Vector3<float>{0, radius, 0}).distance(origin);
    const float z = (linear * Vector3<float>{0, 0, radius}).distance(origin);
    return {m * centre, std::max({x, y, z})};
}

} // namespace norv::math
