#pragma once
// A sphere that encloses a piece of geometry, for culling.

#include "norv/math/matrix4.h"
#include "norv/math/vector3.h"

namespace norv::math {

struct BoundingSphere {
    Vector3<float> centre;
    // 0 marks geometry that is never culled.
    float radius = 0;

    // The centre goes through the projective (column-vector) transform; the
    // radius grows by the matrix's largest axis scale, so the result still
    // encloses the transformed geometry.
    BoundingSphere transform(const Matrix4<float>& m) const;
};

} // namespace norv::math
