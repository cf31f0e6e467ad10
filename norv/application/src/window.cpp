/*
 * Sizes and places the main window, keeping both the client size asked for and the size that
 * fitted the desktop. Outer sizes are computed from the fitted one, while reapply_size starts
 * again from the requested one, so a window shrunk for a small desktop can grow back on a larger
 * one.
 */
#include "norv/application/window.h"

namespace norv {

namespace {

constexpr int desktop_margin = 100;

} // namespace

void Window::set_client_size(int width, int height)
{
    client_width_ = width;
    client_height_ = height;
    const platform::Rect desktop = platform::get_desktop_rect(handle_);
    // No aspect without both sides; such a size is taken as it is.
    if (width > 0 && height > 0) {
        // On a 1600x900 desktop, 2000x1000 has aspect 2 and becomes 1500x750. The height test then
        // sees the reduced height, so 750 passes; a 1200x1200 request becomes 800x800 there.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        if (width > desktop.width()) {
            width = desktop.width() - desktop_margin;
            height = static_cast<int>(static_cast<float>(width) / aspect);
        }
        if (height > desktop.height()) {
            height = desktop.height() - desktop_margin;
            width = static_cast<int>(aspect * static_cast<float>(height));
        }
    }
    const platform::Rect outer = platform::get_window_rect(handle_);
    // Must be stored before the move, since outer_width and outer_height add the frame to these
    // fields.
    fitted_width_ = width;
    fitted_height_ = height;
    platform::move_window(handle_, outer.left, outer.top, outer_width(), outer_height());
}

void Window::enter_fullscreen()
{
    if (fullscreen_)
        return;
    fullscreen_ = true;
    platform::set_window_fullscreen(handle_, true);
    platform::show_window(handle_, platform::ShowCommand::show);
}

void Window::toggle_fullscreen()
{
    if (!fullscreen_) {
        enter_fullscreen();
        return;
    }
    // Blocks reapply_size while the window changes here. fullscreen_ has to be cleared before
    // center, which does nothing while it is set.
    resizing_ = true;
    fullscreen_ = false;
    platform::set_window_fullscreen(handle_, false);
    platform::show_window(handle_, platform::ShowCommand::show_normal);
    center();
    resizing_ = false;
}

void Window::center()
{
    if (fullscreen_)
        return;
    const platform::Rect desktop = platform::get_desktop_rect(handle_);
    int width = outer_width();
    int height = outer_height();
    // Before any set_client_size there is no size to keep: keep the present one.
    if (fitted_width_ < 0 || fitted_height_ < 0) {
        const platform::Rect outer = platform::get_window_rect(handle_);
        width = outer.width();
        height = outer.height();
    }
    platform::move_window(handle_, desktop.right / 2 - width / 2, desktop.bottom / 2 - height / 2, width, height);
}

int Window::outer_width() const
{
    // Outer minus client width is the frame: 816 outside and 800 inside leave 16, so a fitted
    // width of 640 gives 656.
    return platform::get_window_rect(handle_).width() - platform::get_client_rect(handle_).width() + fitted_width_;
}

int Window::outer_height() const
{
    return platform::get_window_rect(handle_).height() - platform::get_client_rect(handle_).height() + fitted_height_;
}

void Window::reapply_size()
{
    // Full screen already covers the desktop.
    if (resizing_ || fullscreen_ || client_width_ < 0 || client_height_ < 0)
        return;
    resizing_ = true;
    set_client_size(client_width_, client_height_);
    resizing_ = false;
}

void Window::get_client_size(int& width, int& height) const
{
    const platform::Rect client = platform::get_client_rect(handle_);
    width = client.width();
    height = client.height();
}

} // namespace norv
