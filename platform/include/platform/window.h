#pragma once
// Top-level windows over SDL2, shaped like the original platform's: a window
// has a procedure that receives its messages (see messages.h), a client area
// and an outer rectangle in desktop coordinates. Every window can carry an
// OpenGL context. Window thread only, unless a function says otherwise.

#include <cstdint>
#include <string>

namespace norv::platform {

struct WindowRec;
using WindowHandle = WindowRec*;

// Answers a message; user is the pointer given at creation.
using WindowProc = std::intptr_t (*)(void* user, WindowHandle window, unsigned message, std::uintptr_t wparam,
                                     std::intptr_t lparam);

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// A hidden window at the desktop's top-left corner with a client area of the
// given size. Null when the video system or the window cannot be made, and
// when no display can be had and SDL_VIDEODRIVER names no driver: SDL's
// off-screen fallback is for those who ask for it.
WindowHandle create_window(const char* title, int client_width, int client_height, bool resizable, WindowProc proc,
                           void* user);
// Sends WM_DESTROY unless the default procedure already did, then frees the
// window. The caller drops any OpenGL context on it first.
void destroy_window(WindowHandle window);
// True from the default procedure's WM_CLOSE on: the window is hidden, its
// procedure has had WM_DESTROY and receives nothing more.
bool is_window_destroyed(WindowHandle window);

void set_window_title(WindowHandle window, const char* title);
std::string get_window_title(WindowHandle window);

enum class ShowCommand {
    hide,
    show,
    // Shows and activates the window, restored from minimised or maximised.
    show_normal,
    minimize,
};
void show_window(WindowHandle window, ShowCommand command);
bool is_window_visible(WindowHandle window);
bool is_window_minimized(WindowHandle window);

// Whether the user may resize it, as created.
bool is_window_resizable(WindowHandle window);

// Full screen as the window manager gives it: the window covers its desktop
// unframed and stacks like any other, so a box over it shows. Its rectangles
// are the desktop's from the call on, before the window manager answers.
// Leaving puts back the client area it had, or where a move in full screen
// put it.
void set_window_fullscreen(WindowHandle window, bool fullscreen);
// As the window system's flags tell it.
bool is_window_fullscreen(WindowHandle window);

// (0, 0, client width, client height).
Rect get_client_rect(WindowHandle window);
// The outer rectangle, frame included, in desktop coordinates.
Rect get_window_rect(WindowHandle window);
// Places the outer rectangle; the client area is what the frame leaves.
void move_window(WindowHandle window, int x, int y, int outer_width, int outer_height);

// The desktop the window is on (the primary one for null), in desktop
// coordinates.
Rect get_desktop_rect(WindowHandle window);
// For tests: every desktop reads as (0, 0, width, height) until cleared with
// a width or height of 0 or less.
void override_desktop_size(int width, int height);
// The size of the primary display's desktop mode (the override above
// applies); false, leaving both, when no video system can be had.
bool get_desktop_size(int& width, int& height);

// The refresh rate of the window's display in Hz; 0 when it cannot be read.
int get_refresh_rate(WindowHandle window);
// Presents on the window keep to the display's refresh unless a run on a
// fake clock turns that off: its frames come as fast as they are drawn.
void set_presents_paced(WindowHandle window, bool paced);
bool are_presents_paced(WindowHandle window);

// The cursor's position relative to the client area's top-left corner; may
// lie outside it.
void get_cursor_position(WindowHandle window, int& x, int& y);
// The cursor's look over client areas: hidden, or the standard arrow.
void set_cursor_visible(bool visible);
bool is_cursor_visible();
// Sends the window WM_SETCURSOR at once, as a move of the pointer would, so a
// changed choice of cursor shows without waiting for the mouse.
void refresh_cursor(WindowHandle window);

} // namespace norv::platform
