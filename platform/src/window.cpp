/*
 * Wraps SDL windows as WindowHandles and answers questions about desktops, displays and the
 * cursor. Each live window holds one video start, taken in create_window and given back in
 * destroy_window; a desktop query made without a window takes one just for the call. SDL measures
 * the client area while get_window_rect and move_window speak of the outer rectangle, so both go
 * through the frame cached in the WindowRec. The list of live windows is shared with the message
 * code through find_window and window_at.
 */
#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "instance_raise.h"
#include "window_rec.h"

namespace norv::platform {

namespace {

// Live windows, oldest first.
std::vector<WindowRec*> windows;
// Both overrides must be above 0 to count; with only one set, the real desktop is still asked.
int desktop_width_override = 0;
int desktop_height_override = 0;
// Written once with release and read with acquire, so a thread that sees the number also sees what
// was written before it.
std::atomic<std::uint32_t> posted_type{0};

// Drivers without a window manager never hand out the focus.
bool video_without_window_manager()
{
    // SDL gives null while video is not running, so the answer only means something between
    // start_video and stop_video.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Gives back one start. SDL as a whole shuts down only when no subsystem is left running, so sound
// or controllers started elsewhere survive the last window.
void stop_video()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// The video system lives while a window does; SDL counts the starts. Without
// a display SDL falls back on its off-screen driver, where a player would
// see nothing: only a driver asked for by name may draw unseen.
bool start_video()
{
    // The last window's close button must not also ask SDL to quit: one close
    // is one WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL_GetHint also reads the environment variable of the same name, so a driver chosen either
    // way counts as asked for.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((asked == nullptr || *asked == '\0') && video_without_window_manager()) {
        std::fputs("No display to show a window on (SDL_VIDEODRIVER=offscreen draws without one).\n", stderr);
        stop_video();
        return false;
    }
    static std::once_flag registered;
    // Once per process, so the type other threads may already have read stays the same when all
    // windows close and video starts again. If SDL has no number left, posted_type stays 0.
    std::call_once(registered, [] {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            posted_type.store(type, std::memory_order_release);
    });
    SDL_StartTextInput();
    return true;
}

// Refreshes the cached frame only when SDL reports at least one edge that is not 0, and otherwise
// returns the last one known. Full screen yields an empty frame but leaves the cache alone for the
// way back.
Rect frame_of(WindowRec& window)
{
    if (window.fullscreen)
        return Rect{};
    Rect frame;
    if (SDL_GetWindowBordersSize(window.sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top | frame.left | frame.bottom | frame.right) != 0)
        window.frame = frame;
    return window.frame;
}

// A window out of full screen is framed again by the window manager in its
// own time; a size or place asked for before that is off by the frame. A
// quarter of a second is plenty; with no window manager no frame comes.
void await_frame(WindowRec& window)
{
    const Uint64 end = SDL_GetTicks64() + 250;
    // Ends early on any visible edge, or when the driver cannot report borders at all. Pumping is
    // needed because SDL learns of the new frame from window system events; they stay queued for
    // the normal loop.
    while (SDL_GetTicks64() < end) {
        Rect frame;
        if (SDL_GetWindowBordersSize(window.sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
            (frame.top | frame.left | frame.bottom | frame.right) != 0)
            return;
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

} // namespace

// Also finds a window already marked destroyed, as long as its record is not freed; window_at
// skips those.
WindowRec* find_window(std::uint32_t id)
{
    for (WindowRec* window : windows) {
        if (window->id == id)
            return window;
    }
    return nullptr;
}

WindowRec* window_at(int index)
{
    for (WindowRec* window : windows) {
        // The index drops only for windows not destroyed. With three windows and the middle one
        // destroyed, index 1 passes the first, skips the second untouched and returns the third.
        if (!window->destroyed && index-- == 0)
            return window;
    }
    return nullptr;
}

std::uint32_t posted_event_type()
{
    return posted_type.load(std::memory_order_acquire);
}

// The sizes are those of the client area, and the window starts hidden. The record belongs to this
// module until destroy_window frees it.
WindowHandle create_window(const char* title, int client_width, int client_height, bool resizable, WindowProc proc,
                           void* user)
{
    if (!start_video())
        return nullptr;
    // One more load than windows keeps the OpenGL library loaded for good: the
    // drivers below it do not free everything when unloaded.
    SDL_GL_LoadLibrary(nullptr);
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* sdl = SDL_CreateWindow(title, 0, 0, client_width, client_height, flags);
    if (sdl == nullptr) {
        // Gives back the start taken above; otherwise the count would never reach 0 and video
        // would stay on.
        stop_video();
        return nullptr;
    }
    auto* window = new WindowRec;
    window->sdl = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->proc = proc;
    window->user = user;
    window->resizable = resizable;
    windows.push_back(window);
    return window;
}

// The handle must be null or still in the list, since the erase relies on finding it. wm_destroy
// goes out first, while the record and the SDL window both still work for the handler.
void destroy_window(WindowHandle window)
{
    if (window == nullptr)
        return;
    if (!window->destroyed) {
        send_message(window, wm_destroy, 0, 0);
        window->destroyed = true;
    }
    // Queued messages and the list entry go before the delete, so neither can lead back to freed
    // memory.
    forget_messages(window);
    windows.erase(std::find(windows.begin(), windows.end(), window));
    if (windows.empty())
        forget_all_messages();
    // Must come before stop_video, which may shut SDL down.
    SDL_DestroyWindow(window->sdl);
    delete window;
    stop_video();
}

bool is_window_destroyed(WindowHandle window)
{
    return window->destroyed;
}

void set_window_title(WindowHandle window, const char* title)
{
    SDL_SetWindowTitle(window->sdl, title);
}

std::string get_window_title(WindowHandle window)
{
    return SDL_GetWindowTitle(window->sdl);
}

void show_window(WindowHandle window, ShowCommand command)
{
    switch (command) {
    case ShowCommand::hide:
        SDL_HideWindow(window->sdl);
        break;
    case ShowCommand::show:
        SDL_ShowWindow(window->sdl);
        break;
    case ShowCommand::show_normal:
        SDL_ShowWindow(window->sdl);
        // Normal means neither minimised nor maximised, so a maximised window shrinks back too.
        if ((SDL_GetWindowFlags(window->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
            SDL_RestoreWindow(window->sdl);
        SDL_RaiseWindow(window->sdl);
        // Showing activates the window, as a window manager would.
        if (video_without_window_manager() && !window->focused)
            synthetic::focus(window, true);
        break;
    case ShowCommand::minimize:
        // Set before the call, so the minimise event finds the mark already there.
        window->minimize_requested = true;
        SDL_MinimizeWindow(window->sdl);
        break;
    }
}

void raise_windows()
{
    // Goes from oldest to newest, so the newest window is raised last.
    for (int index = 0; WindowRec* window = window_at(index); ++index)
        show_window(window, ShowCommand::show_normal);
}

bool is_window_visible(WindowHandle window)
{
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool is_window_minimized(WindowHandle window)
{
    return window->minimized || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

bool is_window_resizable(WindowHandle window)
{
    return window->resizable;
}

void set_window_fullscreen(WindowHandle window, bool fullscreen)
{
    if (fullscreen == window->fullscreen)
        return;
    if (fullscreen) {
        // Called for its side effect: it caches the frame while one is still drawn. Once the
        // fullscreen flag is set, frame_of returns an empty one.
        frame_of(*window);
        SDL_GetWindowPosition(window->sdl, &window->windowed.x, &window->windowed.y);
        SDL_GetWindowSize(window->sdl, &window->windowed.w, &window->windowed.h);
    }
    window->fullscreen = fullscreen;
    SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Not every driver puts the window back itself.
    if (!fullscreen) {
        await_frame(*window);
        SDL_SetWindowSize(window->sdl, window->windowed.w, window->windowed.h);
        SDL_SetWindowPosition(window->sdl, window->windowed.x, window->windowed.y);
    }
}

bool is_window_fullscreen(WindowHandle window)
{
    // The desktop mode is made of two bits, one shared with plain full screen, so the whole mask
    // is compared.
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

Rect get_client_rect(WindowHandle window)
{
    if (window->fullscreen) {
        const Rect desktop = get_desktop_rect(window);
        return Rect{0, 0, desktop.width(), desktop.height()};
    }
    Rect client;
    SDL_GetWindowSize(window->sdl, &client.right, &client.bottom);
    return client;
}

Rect get_window_rect(WindowHandle window)
{
    if (window->fullscreen)
        return get_desktop_rect(window);
    const Rect frame = frame_of(*window);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
    // A 640x480 client at (100, 100) with a frame of 8 left, 30 top, 8 right and 8 bottom gives
    // (92, 70, 748, 588).
    return Rect{x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom};
}

void move_window(WindowHandle window, int x, int y, int outer_width, int outer_height)
{
    // In full screen frame_of would return nothing, so the cached frame is used directly.
    const Rect frame = window->fullscreen ? window->frame : frame_of(*window);
    // The reverse of get_window_rect: 656x518 at (92, 70) with that frame gives a 640x480 client
    // at (100, 100). A size smaller than the frame ends at 1, not below 0.
    const SDL_Rect client{x + frame.left, y + frame.top, std::max(1, outer_width - frame.left - frame.right),
                          std::max(1, outer_height - frame.top - frame.bottom)};
    // Full screen stays; the move says where the window goes back to.
    if (window->fullscreen) {
        window->windowed = client;
        return;
    }
    SDL_SetWindowPosition(window->sdl, client.x, client.y);
    SDL_SetWindowSize(window->sdl, client.w, client.h);
}

Rect get_desktop_rect(WindowHandle window)
{
    if (desktop_width_override > 0 && desktop_height_override > 0)
        return Rect{0, 0, desktop_width_override, desktop_height_override};
    if (window == nullptr && !start_video())
        return Rect{};
    SDL_Rect bounds{};
    // Without a window the first display is meant; a negative index is SDL's error.
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window->sdl) : 0;
    const bool known = display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0;
    if (window == nullptr)
        stop_video();
    if (!known)
        return Rect{};
    // A second display keeps its offset: 1280x1024 at x 1920 has its right edge at 3200.
    return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void override_desktop_size(int width, int height)
{
    desktop_width_override = width;
    desktop_height_override = height;
}

// On failure returns false and leaves width and height as they were.
bool get_desktop_size(int& width, int& height)
{
    if (desktop_width_override > 0 && desktop_height_override > 0) {
        width = desktop_width_override;
        height = desktop_height_override;
        return true;
    }
    if (!start_video())
        return false;
    SDL_DisplayMode mode{};
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    stop_video();
    if (known) {
        width = mode.w;
        height = mode.h;
    }
    return known;
}

int get_refresh_rate(WindowHandle window)
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window->sdl);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    // 0 stands for an unknown rate, so callers must not divide by it unchecked.
    return std::max(mode.refresh_rate, 0);
}

void set_presents_paced(WindowHandle window, bool paced)
{
    window->presents_paced = paced;
}

bool are_presents_paced(WindowHandle window)
{
    return window->presents_paced;
}

void get_cursor_position(WindowHandle window, int& x, int& y)
{
    if (SDL_GetMouseFocus() == window->sdl) {
        SDL_GetMouseState(&x, &y);
        return;
    }
    // SDL's window coordinates only apply to the window under the pointer. Otherwise the desktop
    // position minus the client origin is used, which may be negative or beyond the client area.
    int window_x = 0;
    int window_y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window->sdl, &window_x, &window_y);
    x -= window_x;
    y -= window_y;
}

void set_cursor_visible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool is_cursor_visible()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void refresh_cursor(WindowHandle window)
{
    // Poses as a mouse move, so the window procedure can choose the cursor without waiting for a
    // real one.
    send_message(window, wm_setcursor, 0, make_long(window->pointer_inside ? ht_client : 0, wm_mousemove));
}

} // namespace norv::platform
