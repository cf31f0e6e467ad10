/*
 * Models a camera whose view volume is a box of width_ by height_, so the size of things on screen
 * does not depend on their depth. update_projection() turns those two fields and the near and far
 * planes in block_ into both the projection matrix and the culling box, which keeps the two in
 * step. find_property() hands the fields out by name, and SaveAttributes() writes them as XML
 * attributes.
 */
#include "norv/lib3d/node/camera_parallel.h"

#include <cmath>

#include "norv/core/gluck.h"
#include "norv/xml/writer.h"

namespace norv::lib3d::node {

namespace {

// Below it a size or a depth counts as zero.
constexpr double degenerate = 1e-6;

} // namespace

CameraParallel::CameraParallel(const Atom& name, Node* parent) : Camera(name, parent)
{
    set_type_name(type());
}

const Atom& CameraParallel::type()
{
    static const Atom name("CameraParallel");
    return name;
}

const Atom& CameraParallel::get_type() const
{
    return type();
}

Node* CameraParallel::clone() const
{
    return new CameraParallel(*this);
}

Camera::Ray CameraParallel::get_world_ray(double, double)
{
    throw Gluck("norv::lib3d::node::CameraParallel::get_world_ray", "Not implemented yet");
}

std::array<float, 4> CameraParallel::get_extra() const
{
    return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void CameraParallel::update_projection()
{
    const double n = block_.near_plane;
    const double f = block_.far_plane;
    math::Matrix4<float> m;
    // A box without width, height or depth would divide by zero below. The matrix then stays as
    // constructed, while the frustum is still set.
    if (std::abs(f - n) >= degenerate && std::abs(width_) >= degenerate && std::abs(height_) >= degenerate) {
        const double l = -width_ / 2;
        const double r = width_ / 2;
        const double b = -height_ / 2;
        const double t = height_ / 2;
        // The box is centred on the view axis: width 4 gives l = -2 and r = 2, a scale of 0.5, so
        // x = 2 lands on 1 and the sideways offset is 0.
        m(0, 0) = static_cast<float>(2 / (r - l));
        m(1, 1) = static_cast<float>(2 / (t - b));
        m(2, 2) = static_cast<float>(-2 / (f - n));
        m(0, 3) = static_cast<float>((l + r) / (r - l));
        m(1, 3) = static_cast<float>((b + t) / (t - b));
        m(2, 3) = static_cast<float>((n + f) / (f - n));
    }
    block_.projection = m;
    block_.frustum.set_box(static_cast<float>(n), static_cast<float>(f), static_cast<float>(width_),
                           static_cast<float>(height_));
}

// Returns the address of the field itself, so a write through it bypasses any setter and the
// pointer must not outlive the camera.
double* CameraParallel::find_property(const Atom& name)
{
    static const Atom width_name("Width");
    static const Atom height_name("Height");
    if (name == width_name)
        return &width_;
    if (name == height_name)
        return &height_;
    return Camera::find_property(name);
}

void CameraParallel::SaveAttributes(xml::Writer& writer)
{
    if (height_ != 1.0)
        writer.write_attribute("Height", height_);
    if (width_ != 1.0)
        writer.write_attribute("Width", width_);
    Camera::SaveAttributes(writer);
}

} // namespace norv::lib3d::node
