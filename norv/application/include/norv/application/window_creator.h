#pragma once
// The creator-chain member that owns the application's one main window and
// hands its messages to the registered handlers, then to the default window
// procedure. Window thread only.

#include <cstdint>
#include <list>
#include <memory>

#include "norv/application/window.h"
#include "norv/application/window_handler.h"

namespace norv {

class WindowCreator {
public:
    // Creates the window hidden, titled "Loading...", with a client area of
    // the given size. Throws norv::Gluck when no window can be made.
    WindowCreator(int width, int height, bool resizable);
    // Destroys the window while the handlers still registered can see its
    // last messages, then lets them go without deleting them.
    virtual ~WindowCreator();
    WindowCreator(const WindowCreator&) = delete;
    WindowCreator& operator=(const WindowCreator&) = delete;

    Window& get_window() const { return *window_; }
    // Asks the handlers in registration order, then the default procedure.
    std::intptr_t dispatch_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

private:
    friend class WindowHandler;

    static std::intptr_t window_proc(void* creator, platform::WindowHandle window, unsigned message,
                                     std::uintptr_t wparam, std::intptr_t lparam);

    std::list<WindowHandler*> handlers_;
    std::unique_ptr<Window> window_;
};

} // namespace norv
