#pragma once
// The Direct3D 9-shaped runtime over OpenGL 2.1 fixed function. A device on
// a window of a display draws into the window; without a display (no window,
// or SDL_VIDEODRIVER=offscreen or dummy) it draws into an off-screen back
// buffer of the window's client size through an EGL context that needs no
// display at all. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

// Null when OpenGL cannot be opened on this machine. Headless: devices draw
// off screen even where a display exists.
std::unique_ptr<RuntimeModule> load_gl_runtime(bool headless = false);

// The device's back buffer as R, G, B, A bytes, rows top first; false for a
// device the OpenGL runtime did not make.
bool read_back_buffer(Device& device, int& width, int& height, std::vector<std::uint8_t>& pixels);

// How much of its back buffer a device drew again over its presents: a
// frame's draws wait until its pixels are needed, then only what differs
// from the last frame is drawn.
struct RedrawCounts {
    std::uint64_t presents = 0;
    // Presents of frames that drew any pixel of the back buffer.
    std::uint64_t redrawn_presents = 0;
    // The back buffer's pixels, summed over the presents.
    std::uint64_t pixels = 0;
    std::uint64_t redrawn_pixels = 0;
};

// False for a device the OpenGL runtime did not make.
bool get_redraw_counts(Device& device, RedrawCounts& counts);

} // namespace norv::platform::d3d9
