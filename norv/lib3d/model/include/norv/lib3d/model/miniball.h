#pragma once
// The smallest sphere that encloses a set of points: the move-to-front
// algorithm with pivoting, in three dimensions and double precision.

#include "norv/core/simple_array.h"
#include "norv/math/bounding_sphere.h"

namespace norv::lib3d::model {

// Of the points (x, y, z) in positions, as many as whole triples fit. No
// points give the zero sphere: radius 0, which is never culled.
math::BoundingSphere smallest_enclosing_sphere(const SimpleArray<float>& positions);

} // namespace norv::lib3d::model
