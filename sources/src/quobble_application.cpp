#include "quobble/quobble_application.h"

#include <algorithm>

#include "norv/input/manager.h"
#include "quobble/resource_configuration.h"

namespace {

constexpr double longest_step = 0.1;

} // namespace

QuobbleApplication::QuobbleApplication(const norv::String& title, const norv::String& command_line)
    : norv::logs::Creator(title),
      norv::resource::Creator(ResourceConfiguration),
      norv::WindowCreator(512, 384, true),
      norv::input::hard::windows::Creator(true, true),
      norv::lib3d::Application(title, command_line)
{
}

bool QuobbleApplication::update(double seconds)
{
    norv::noise::Manager::Creator::update(seconds);
    norv::noise::hard::directx8::Creator::update(seconds);
    norv::input::Manager::dispatch_events();
    return norv::lib3d::Application::update(std::min(seconds, longest_step));
}

bool QuobbleApplication::render()
{
    // The frame waits while loaded pictures are being put on the device.
    norv::lib3d::hard::Hardware* hardware = norv::lib3d::Application::get_hardware();
    if (get_peak_pending() != 0 || hardware == nullptr || !hardware->start_frame())
        return false;
    draw_frame();
    hardware->end_frame();
    return true;
}

void QuobbleApplication::draw_frame()
{
    // Until the screens draw, the cursor goes over a cleared frame: the
    // whole window, which a new context's viewport is not.
    norv::lib3d::hard::Hardware& hardware = *norv::lib3d::Application::get_hardware();
    frame_context_.reset();
    frame_context_.viewport = {-1, 1, 1, -1};
    hardware.render(frame_context_, hardware);
    render_cursor(hardware);
}
