#pragma once
// "CameraPerspective": a camera with a vertical field of view. View space
// is left-handed (the camera looks along +z); the projection takes depth
// from -w at the near plane to w at the far plane.

#include "norv/lib3d/node/camera.h"

namespace norv::lib3d::node {

class CameraPerspective : public Camera {
public:
    CameraPerspective(const Atom& name, Node* parent);

    // "CameraPerspective".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;

    Ray get_world_ray(double x, double y) override;
    // Equal planes, or a field of view without a sine, keep the identity.
    void update_projection() override;

    double get_fov() const { return fov_; }
    double get_aspect() const { return aspect_; }

    // "Fov" and "Aspect" when they differ from the defaults, then the
    // camera's: a saved scene loads back with the same view.
    void SaveAttributes(xml::Writer& writer) override;

protected:
    // "Fov" and "Aspect", then the camera's.
    double* find_property(const Atom& name) override;

private:
    static constexpr double default_fov = 0.9273;
    static constexpr double default_aspect = 0.75;

    // Vertical, in radians.
    double fov_ = default_fov;
    // Multiplies the horizontal projection scale.
    double aspect_ = default_aspect;
};

} // namespace norv::lib3d::node
