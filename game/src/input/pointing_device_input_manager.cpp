#include "game/input/pointing_device_input_manager.h"

#include "norv/lib3d/node/camera.h"

namespace game::input {

PointingDeviceInputManagerImpl::PointingDeviceInputManagerImpl() = default;

void PointingDeviceInputManagerImpl::SetCamera(norv::lib3d::node::Camera* camera)
{
    if (camera == nullptr) {
        pointer_to_world_ = norv::math::Matrix4<float>();
        return;
    }
    const norv::lib3d::node::Camera::Block& block = camera->get_view_projection();
    pointer_to_world_ = block.world;
    pointer_to_world_ *= norv::math::inverse(block.projection);
}

} // namespace game::input
