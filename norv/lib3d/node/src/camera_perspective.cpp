/*
 * Models a camera with a perspective view, described by a vertical angle fov_ in radians and
 * aspect_, the height of the picture over its width. update_projection() derives the matrix and
 * the culling frustum from the same two values and the planes in block_. get_world_ray() undoes
 * the matrix's x and y scaling to turn a screen point into a ray.
 */
#include "norv/lib3d/node/camera_perspective.h"

#include <cmath>

#include "norv/xml/writer.h"

namespace norv::lib3d::node {

namespace {

// Below it a difference or a sine counts as zero.
constexpr double perspective_degenerate = 1e-6;

// Compared at the projection's precision: a default read back from text,
// off in its last digits, is still the default.
bool differs(double value, double default_value)
{
    return static_cast<float>(value) != static_cast<float>(default_value);
}

} // namespace

CameraPerspective::CameraPerspective(const Atom& name, Node* parent) : Camera(name, parent)
{
    set_type_name(type());
}

const Atom& CameraPerspective::type()
{
    static const Atom name("CameraPerspective");
    return name;
}

const Atom& CameraPerspective::get_type() const
{
    return type();
}

Node* CameraPerspective::clone() const
{
    return new CameraPerspective(*this);
}

Camera::Ray CameraPerspective::get_world_ray(double x, double y)
{
    // The cotangent of half the angle, the same scale update_projection() puts into m(1, 1).
    const double c = std::cos(fov_ / 2) / std::sin(fov_ / 2);
    // The point on the view plane at depth 1 that projects to (x, y). With a 90 degree fov_ c is
    // 1, so aspect_ 0.75 takes x = 1 to 1.333 and y = 1 to 1.
    const math::Vector3<float> p{static_cast<float>(x / (aspect_ * c)), static_cast<float>(y / c), 1};
    const math::Matrix4<float> world = get_world_matrix();
    const math::Vector3<float> origin{world(0, 3), world(1, 3), world(2, 3)};
    // Subtracting the origin leaves a direction in world space. It is not normalised.
    return {origin, world * p - origin};
}

void CameraPerspective::update_projection()
{
    const double near_plane = block_.near_plane;
    const double far_plane = block_.far_plane;
    const double half = fov_ / 2;
    math::Matrix4<float> m;
    if (std::abs(far_plane - near_plane) >= perspective_degenerate && std::abs(std::sin(half)) >= perspective_degenerate) {
        const double c = std::cos(half) / std::sin(half);
        m(0, 0) = static_cast<float>(aspect_ * c);
        m(1, 1) = static_cast<float>(c);
        // With the row below, which copies view z into w, near lands on -1 and far on 1. For
        // planes 1 and 3 the terms are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
        m(2, 2) = static_cast<float>((near_plane + far_plane) / (far_plane - near_plane));
        m(2, 3) = static_cast<float>(-2 * far_plane * near_plane / (far_plane - near_plane));
        m(3, 2) = 1;
        m(3, 3) = 0;
    }
    block_.projection = m;
    // Widens the half angle by the aspect in its tangent, not in the angle itself: 45 degrees at
    // aspect_ 0.75 becomes about 53.13, so the frustum's sides match m(0, 0).
    const double horizontal = 2 * std::atan(std::tan(half) / aspect_);
    block_.frustum.set_perspective(static_cast<float>(near_plane), static_cast<float>(far_plane),
                                   static_cast<float>(horizontal), static_cast<float>(fov_));
}

double* CameraPerspective::find_property(const Atom& name)
{
    static const Atom fov_name("Fov");
    static const Atom aspect_name("Aspect");
    if (name == fov_name)
        return &fov_;
    if (name == aspect_name)
        return &aspect_;
    return Camera::find_property(name);
}

void CameraPerspective::SaveAttributes(xml::Writer& writer)
{
    if (differs(fov_, default_fov))
        writer.write_attribute("Fov", fov_);
    if (differs(aspect_, default_aspect))
        writer.write_attribute("Aspect", aspect_);
    Camera::SaveAttributes(writer);
}

} // namespace norv::lib3d::node
