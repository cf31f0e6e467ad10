#pragma once
// A screen's pointer input: whether the screen takes the pointer now, and the
// matrix that turns a pointer position (-1 to 1 across the window) into the
// world of the screen's camera. The controls it routes the pointer to join it
// with the screen's controls.

#include "norv/math/matrix4.h"

namespace norv::lib3d::node {
class Camera;
}

namespace game::input {

class PointingDeviceInputManagerImpl {
public:
    // Starts disabled, with the identity as pointer-to-world matrix.
    PointingDeviceInputManagerImpl();

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }

    // The camera's world matrix times the inverse of its projection, for
    // points as column vectors; the identity without a camera.
    void SetCamera(norv::lib3d::node::Camera* camera);
    const norv::math::Matrix4<float>& GetPointerToWorld() const { return pointer_to_world_; }

private:
    norv::math::Matrix4<float> pointer_to_world_;
    bool enabled_ = false;
};

} // namespace game::input
