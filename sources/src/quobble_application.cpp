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
