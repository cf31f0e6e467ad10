#pragma once
// The message model of the original platform over SDL2 events. Messages keep
// that platform's numbers and packing, so window procedures read as they were
// written:
//   WM_SIZE        wparam size_restored / size_minimized / size_maximized,
//                  lparam make_long(client width, client height)
//   WM_ACTIVATE    wparam wa_inactive or wa_active, with 1 in the high word
//                  while the window is minimised
//   WM_KEYDOWN/UP  wparam the virtual-key code; a held key repeats key-downs
//   WM_CHAR        wparam one UTF-16 unit
//   WM_MOUSEMOVE, WM_[LR]BUTTON*
//                  lparam make_long(x, y) in client pixels
//   WM_SETCURSOR   lparam low word ht_client while the pointer is over the
//                  client area
//   WM_SYSCOMMAND  wparam sc_minimize when the user minimises the window
//   WM_ENDSESSION  wparam 1: the system asks the program to end (SDL's quit
//                  request, and the signals of end_request.h)
// The window's close button becomes one WM_CLOSE, so a close always passes
// the window procedure.
//
// The queue belongs to the window thread; post_message and post_quit_message
// may be called from any thread.

#include <cstdint>

#include "platform/window.h"

namespace norv::platform {

inline constexpr unsigned wm_destroy = 0x0002;
inline constexpr unsigned wm_size = 0x0005;
inline constexpr unsigned wm_activate = 0x0006;
inline constexpr unsigned wm_paint = 0x000f;
inline constexpr unsigned wm_close = 0x0010;
inline constexpr unsigned wm_quit = 0x0012;
inline constexpr unsigned wm_endsession = 0x0016;
inline constexpr unsigned wm_setcursor = 0x0020;
inline constexpr unsigned wm_displaychange = 0x007e;
inline constexpr unsigned wm_keydown = 0x0100;
inline constexpr unsigned wm_keyup = 0x0101;
inline constexpr unsigned wm_char = 0x0102;
inline constexpr unsigned wm_syscommand = 0x0112;
inline constexpr unsigned wm_mousemove = 0x0200;
inline constexpr unsigned wm_lbuttondown = 0x0201;
inline constexpr unsigned wm_lbuttonup = 0x0202;
inline constexpr unsigned wm_rbuttondown = 0x0204;
inline constexpr unsigned wm_rbuttonup = 0x0205;
inline constexpr unsigned wm_user = 0x0400;

inline constexpr std::uintptr_t size_restored = 0;
inline constexpr std::uintptr_t size_minimized = 1;
inline constexpr std::uintptr_t size_maximized = 2;
inline constexpr std::uintptr_t wa_inactive = 0;
inline constexpr std::uintptr_t wa_active = 1;
inline constexpr std::uintptr_t wa_clickactive = 2;
inline constexpr std::uintptr_t sc_minimize = 0xf020;
inline constexpr unsigned ht_client = 1;

constexpr std::intptr_t make_long(int low, int high)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(low) & 0xffffu) |
                                      ((static_cast<std::uint32_t>(high) & 0xffffu) << 16));
}
constexpr unsigned low_word(std::uintptr_t value)
{
    return static_cast<unsigned>(value & 0xffffu);
}
constexpr unsigned high_word(std::uintptr_t value)
{
    return static_cast<unsigned>((value >> 16) & 0xffffu);
}
// A packed coordinate, which is negative left of or above the client area.
constexpr int signed_low_word(std::uintptr_t value)
{
    return static_cast<std::int16_t>(low_word(value));
}
constexpr int signed_high_word(std::uintptr_t value)
{
    return static_cast<std::int16_t>(high_word(value));
}

struct Message {
    // Null for a message to the thread (WM_QUIT).
    WindowHandle window = nullptr;
    unsigned message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// True when a message is waiting; takes none.
bool peek_message();
// Takes the oldest waiting message with that number, leaving the others;
// false when there is none.
bool take_message(unsigned message_number, Message& message);
// Waits for the next message and takes it; false when it is WM_QUIT.
bool get_message(Message& message);
// Queues the WM_CHAR that a key-down of Backspace (8), Tab (9), Enter (13) or
// Esc (27) types, to come next.
void translate_message(const Message& message);
// Hands the message to its window's procedure; 0 for a thread message and
// for a destroyed window.
std::intptr_t dispatch_message(const Message& message);

// Calls the window's procedure now and answers its result.
std::intptr_t send_message(WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
// Queues the message; false when the queue does not run (no window exists).
bool post_message(WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
bool post_quit_message(int exit_code);

// What a procedure falls back on: WM_CLOSE hides the window and sends it
// WM_DESTROY; sc_minimize minimises it; WM_SETCURSOR over the client area
// shows the arrow. Other messages answer 0.
std::intptr_t default_window_proc(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam);

} // namespace norv::platform
