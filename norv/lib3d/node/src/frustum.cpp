/*
 * Describes the visible volume as six planes in view space and tests spheres against them. The
 * planes' normals point inward, so a point's signed distance is positive on the visible side.
 */
#include "norv/lib3d/frustum.h"

#include <cmath>

namespace norv::lib3d {

// Takes full angles and halves them. The four side planes pass through the eye, hence distance 0:
// at 90 degrees the left one holds the points where x = -z.
void Frustum::set_perspective(float near_distance, float far_distance, float horizontal, float vertical)
{
    const float ch = std::cos(horizontal / 2);
    const float sh = std::sin(horizontal / 2);
    const float cv = std::cos(vertical / 2);
    const float sv = std::sin(vertical / 2);
    planes_[near_plane] = Plane({0, 0, 1}, near_distance);
    planes_[far_plane] = Plane({0, 0, -1}, -far_distance);
    planes_[left_plane] = Plane({ch, 0, sh}, 0);
    planes_[right_plane] = Plane({-ch, 0, sh}, 0);
    planes_[top_plane] = Plane({0, -cv, sv}, 0);
    planes_[bottom_plane] = Plane({0, cv, sv}, 0);
}

void Frustum::set_box(float near_distance, float far_distance, float width, float height)
{
    planes_[near_plane] = Plane({0, 0, 1}, near_distance);
    planes_[far_plane] = Plane({0, 0, -1}, -far_distance);
    planes_[left_plane] = Plane({1, 0, 0}, -width / 2);
    planes_[right_plane] = Plane({-1, 0, 0}, -width / 2);
    planes_[top_plane] = Plane({0, -1, 0}, -height / 2);
    planes_[bottom_plane] = Plane({0, 1, 0}, -height / 2);
}

Frustum::Side Frustum::classify(const math::BoundingSphere& sphere) const
{
    const math::Vector3<float>& c = sphere.centre;
    const float r = sphere.radius;
    Side result = Side::inside;
    for (const Plane& plane : planes_) {
        // A box of width 4 has its left plane at distance -2, so a centre at x = -3 gives s = -1.
        // With radius 0.5 that is outside, with radius 1 it touches.
        const float s = plane.normal.x * c.x + plane.normal.y * c.y + plane.normal.z * c.z - plane.distance;
        if (s < -r)
            return Side::outside;
        if (s <= r)
            result = Side::intersecting;
    }
    return result;
}

} // namespace norv::lib3d
