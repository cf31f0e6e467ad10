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
    const platform::Rect client = platform::get_client_rect(handle_);
    window_width_ = outer.width() - client.width() + width;
    window_height_ = outer.height() - client.height() + height;
    platform::move_window(handle_, outer.left, outer.top, window_width_, window_height_);
}

void Window::enter_fullscreen()
{
    if (fullscreen_)
        return;
    fullscreen_ = true;
    saved_style_ = platform::get_window_style(handle_);
    platform::set_window_style(handle_, platform::WindowStyle{false, false, true});
    platform::show_window(handle_, platform::ShowCommand::show);
    const platform::Rect desktop = platform::get_desktop_rect(handle_);
    platform::move_window(handle_, 0, 0, desktop.right, desktop.bottom);
}

void Window::toggle_fullscreen()
{
    if (!fullscreen_) {
        enter_fullscreen();
        return;
    }
    resizing_ = true;
    fullscreen_ = false;
    platform::set_window_style(handle_, saved_style_);
    platform::show_window(handle_, platform::ShowCommand::show_normal);
    center();
    resizing_ = false;
}

void Window::center()
{
    if (fullscreen_)
        return;
    const platform::Rect desktop = platform::get_desktop_rect(handle_);
    int width = window_width_;
    int height = window_height_;
    // Before any set_client_size there is no size to keep: keep the present one.
    if (width < 0 || height < 0) {
        const platform::Rect outer = platform::get_window_rect(handle_);
        width = outer.width();
        height = outer.height();
    }
    platform::move_window(handle_, desktop.right / 2 - width / 2, desktop.bottom / 2 - height / 2, width, height);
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
