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
    // The window manager's full screen over the window's desktop, shown;
    // the window stays an ordinary one, so boxes parented to it show above.
    void enter_fullscreen();
    // Out of full screen: framed again, centred at the last size.
    void toggle_fullscreen();
    // Nothing in full screen.
    void center();
    // Repeats the last sizing after the system changed the window (restored,
    // display changed); nothing while the record itself is resizing.
    void reapply_size();

    bool is_fullscreen() const { return fullscreen_; }
    void get_client_size(int& width, int& height) const;

private:
    // The outer size around the fitted client area, with the frame the
    // window has now: one the window manager has not drawn yet must not
    // shrink the client area later.
    int outer_width() const;
    int outer_height() const;

    platform::WindowHandle handle_;
    bool fullscreen_ = false;
    // The client size the last set_client_size gave and the one it was
    // asked for; -1 before it.
    int fitted_width_ = -1;
    int fitted_height_ = -1;
    int client_width_ = -1;
    int client_height_ = -1;
    bool resizing_ = false;
};

} // namespace norv
