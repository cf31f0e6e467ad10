#pragma once
// The game's graphics device on a hidden window, drawing scenes off screen
// and reading the frames back. Made after the device list's creator, before
// the scenes it draws load: symbol atlases draw their pages for the devices
// working when they load.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "norv/application/window.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/node/camera.h"

namespace quobble_tool {

// R, G, B, A pixels, rows top first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class OffscreenDevice {
public:
    // Throws norv::Gluck (where) when no window, device or mode starts.
    OffscreenDevice(int width, int height, const char* where);
    ~OffscreenDevice();
    OffscreenDevice(const OffscreenDevice&) = delete;
    OffscreenDevice& operator=(const OffscreenDevice&) = delete;

    // One frame of the camera's scene, once every picture and model it shows
    // is on the device (they are asked for by the pass that first shows them).
    Frame Draw(norv::lib3d::node::Camera& camera);

private:
    void Realise(norv::lib3d::node::Camera& camera);

    const char* where_;
    norv::platform::WindowHandle handle_ = nullptr;
    std::unique_ptr<norv::Window> window_;
    std::unique_ptr<norv::lib3d::hard::directx8::Creator> devices_;
    norv::lib3d::hard::directx8::Hardware* hardware_ = nullptr;
};

} // namespace quobble_tool
