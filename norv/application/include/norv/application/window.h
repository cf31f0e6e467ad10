#pragma once
// The main window's record: its handle, full-screen state and the sizes it
// was last given, with the operations that size and place it on the desktop.

#include "platform/window.h"

namespace norv {

class Window {
public:
    explicit Window(platform::WindowHandle handle) : handle_(handle) {}

    platform::WindowHandle get_handle() const { return handle_; }

    // A client area of the requested size, shrunk with its aspect kept to
    // leave 100 pixels of the desktop on the side that does not fit.
    void set_client_size(int width, int height);
    // A popup over the whole desktop; the window's own style is kept for
    // the way back.
    void enter_fullscreen();
    // Out of full screen: the saved style, centred at the last outer size.
    void toggle_fullscreen();
    // Nothing in full screen.
    void center();
    // Repeats the last sizing after the system changed the window (restored,
    // display changed); nothing while the record itself is resizing.
    void reapply_size();

    bool is_fullscreen() const { return fullscreen_; }
    void get_client_size(int& width, int& height) const;

private:
    platform::WindowHandle handle_;
    bool fullscreen_ = false;
    platform::WindowStyle saved_style_;
    // Outer and client size of the last set_client_size; -1 before it.
    int window_width_ = -1;
    int window_height_ = -1;
    int client_width_ = -1;
    int client_height_ = -1;
    bool resizing_ = false;
};

} // namespace norv
