#pragma once
// "CameraParallel": an orthographic camera that sees a Width x Height box
// between its near and far planes. Most screens use one.

#include "norv/lib3d/node/camera.h"

namespace norv::lib3d::node {

class CameraParallel : public Camera {
public:
    CameraParallel(const Atom& name, Node* parent);

    // "CameraParallel".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;

    // Throws norv::Gluck: no ray is defined for this camera.
    Ray get_world_ray(double x, double y) override;
    bool is_orthographic() const override { return true; }
    // (0, 0, Width, Height).
    std::array<float, 4> get_extra() const override;
    // Equal planes or an empty box keep the identity instead of dividing by
    // zero.
    void update_projection() override;

    double get_width() const { return width_; }
    double get_height() const { return height_; }

    // "Height" and "Width" when not 1, then the camera's.
    void SaveAttributes(xml::Writer& writer) override;

protected:
    // "Width" and "Height", then the camera's.
    double* find_property(const Atom& name) override;

private:
    double width_ = 1.0;
    double height_ = 1.0;
};

} // namespace norv::lib3d::node
