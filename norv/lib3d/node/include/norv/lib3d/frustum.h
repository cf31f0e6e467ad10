#pragma once
// A camera's view volume in view space (the camera looks along +z, x to the
// right, y up): six planes against which culling classifies bounding spheres.

#include "norv/math/bounding_sphere.h"
#include "norv/math/vector3.h"

namespace norv::lib3d {

class Frustum {
public:
    // A point p is on the inner side when normal . p - distance > 0.
    struct Plane {
        // normal (0, 0, 1), distance 0
        Plane() : Plane({0, 0, 1}, 0) {}
        Plane(const math::Vector3<float>& normal, float distance)
            : normal(normal), point(normal * distance), distance(distance)
        {
        }

        math::Vector3<float> normal;
        math::Vector3<float> point;
        float distance;
    };

    enum class Side { inside = 0, intersecting = 1, outside = 2 };

    // In this order.
    enum PlaneIndex { near_plane, far_plane, left_plane, right_plane, top_plane, bottom_plane, plane_count };

    // Six default planes.
    Frustum() = default;

    // horizontal and vertical: the full opening angles in radians.
    void set_perspective(float near_distance, float far_distance, float horizontal, float vertical);
    // |x| <= width / 2, |y| <= height / 2, near <= z <= far.
    void set_box(float near_distance, float far_distance, float width, float height);

    const Plane& get_plane(PlaneIndex index) const { return planes_[index]; }

    // A sphere touching a plane intersects it. The first plane the sphere is
    // wholly outside of decides at once.
    Side classify(const math::BoundingSphere& sphere) const;

private:
    Plane planes_[plane_count];
};

} // namespace norv::lib3d
