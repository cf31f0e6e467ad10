/*
 * Draws a camera's scene on a window of its own and hands the picture back as pixels. The
 * constructor starts the first graphics device listed, in window mode. Draw opens a frame, lets
 * Realise repeat its passes until nothing is left to load, then renders and reads the back buffer
 * before the frame ends. The device list, the window object and the window handle are given up in
 * that order, both in the destructor and when construction fails.
 */
#include "offscreen_device.h"

#include <chrono>
#include <thread>

#include "norv/core/gluck.h"
#include "norv/lib3d/application/realisation.h"
#include "norv/lib3d/render_context.h"
#include "platform/d3d9_gl.h"
#include "platform/messages.h"

namespace quobble_tool {

namespace {

std::intptr_t procedure(void*, norv::platform::WindowHandle window, unsigned message, std::uintptr_t wparam,
                        std::intptr_t lparam)
{
    return norv::platform::default_window_proc(window, message, wparam, lparam);
}

} // namespace

OffscreenDevice::OffscreenDevice(int width, int height, const char* where) : where_(where)
{
    handle_ = norv::platform::create_window("quobble-tool", width, height, false, procedure, nullptr);
    if (handle_ == nullptr)
        throw norv::Gluck(where_, "Could not create a window");
    try {
        window_ = std::make_unique<norv::Window>(handle_);
        devices_ = std::make_unique<norv::lib3d::hard::directx8::Creator>(norv::platform::d3d9::load_gl_runtime(true));
        if (norv::lib3d::hard::directx8::Creator::get_hardwares().empty())
            throw norv::Gluck(where_, "No graphics device");
        hardware_ = norv::lib3d::hard::directx8::Creator::get_hardwares()[0];
        if (!hardware_->set_mode(*window_, {"No (Window mode)", "0", "0", "None"}))
            throw norv::Gluck(where_, "Could not start a frame");
    } catch (...) {
        // The destructor does not run for a constructor that throws, and handle_ is a bare handle,
        // so it has to be released here. The objects made after it go first.
        devices_.reset();
        window_.reset();
        norv::platform::destroy_window(handle_);
        throw;
    }
}

OffscreenDevice::~OffscreenDevice()
{
    // The mode is stopped while the device list and the window still exist.
    hardware_->stop_mode();
    devices_.reset();
    window_.reset();
    norv::platform::destroy_window(handle_);
}

void OffscreenDevice::Realise(norv::lib3d::node::Camera& camera)
{
    // The application's pumps, with no time limit.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The body runs at least once, since it is the pass that asks for what the scene shows. Its
    // render context is thrown away.
    do {
        norv::lib3d::RenderContext context;
        camera.prepare_render(hardware_, context);
        if (std::chrono::steady_clock::now() > give_up)
            throw norv::Gluck(where_, "The scene's pictures and models never finished loading");
        // Gives other threads time to work between passes. The clock handed to realise_pending
        // stands at 0, so its limit of 1 is never reached; the 30 seconds above end a wait that
        // gets nowhere.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (norv::lib3d::realise_pending([] { return 0.0; }, 1.0) != 0);
}

Frame OffscreenDevice::Draw(norv::lib3d::node::Camera& camera)
{
    if (!hardware_->start_frame())
        throw norv::Gluck(where_, "Could not start a frame");
    Realise(camera);
    {
        // A fresh context is filled now that nothing is pending, because those of the waiting
        // passes were dropped.
        norv::lib3d::RenderContext context;
        camera.prepare_render(hardware_, context);
        hardware_->render(context, *hardware_);
    }
    Frame frame;
    // The pixels are read before end_frame, while the back buffer still holds this picture.
    norv::platform::d3d9::read_back_buffer(*hardware_->get_device(), frame.width, frame.height, frame.pixels);
    hardware_->end_frame();
    return frame;
}

} // namespace quobble_tool
