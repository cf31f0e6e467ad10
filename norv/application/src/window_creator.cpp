/*
 * Opens a native window and passes its messages to the registered handlers in order of
 * registration. The platform hands window_proc the creator pointer given at creation, so the
 * creator must stay at one address while the window exists. Messages no handler answers get the
 * platform's default treatment.
 */
#include "norv/application/window_creator.h"

#include <algorithm>
#include <vector>

#include "norv/core/gluck.h"
#include "platform/messages.h"

namespace norv {

WindowCreator::WindowCreator(int width, int height, bool resizable)
{
    const platform::WindowHandle handle =
        platform::create_window("Loading...", width, height, resizable, &WindowCreator::window_proc, this);
    if (handle == nullptr)
        throw Gluck("norv::WindowCreator::WindowCreator", "Could not create mwin window");
    window_ = std::make_unique<Window>(handle);
}

WindowCreator::~WindowCreator()
{
    // Comes first so that a message arriving during destruction still finds window_ and the
    // handler list intact.
    platform::destroy_window(window_->get_handle());
    // Handlers that outlive the creator must not come back to it.
    for (WindowHandler* handler : handlers_)
        handler->creator_ = nullptr;
    handlers_.clear();
    window_.reset();
}

std::intptr_t WindowCreator::dispatch_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    // A handler may unregister itself or others while it answers; those gone
    // are not asked.
    const std::vector<WindowHandler*> asked(handlers_.begin(), handlers_.end());
    for (WindowHandler* handler : asked) {
        // Only addresses are compared, so a handler destroyed meanwhile is not touched; one added
        // meanwhile waits for the next message.
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
            continue;
        // Zero means unanswered: with answers 0, 5, 7 the result is 5 and the third handler is not
        // asked.
        if (const std::intptr_t answer = handler->handle_message(message, wparam, lparam); answer != 0)
            return answer;
    }
    return platform::default_window_proc(window_->get_handle(), message, wparam, lparam);
}

std::intptr_t WindowCreator::window_proc(void* creator, platform::WindowHandle, unsigned message,
                                         std::uintptr_t wparam, std::intptr_t lparam)
{
    return static_cast<WindowCreator*>(creator)->dispatch_message(message, wparam, lparam);
}

} // namespace norv
