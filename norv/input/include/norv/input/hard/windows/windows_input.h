#pragma once
// Where the main window's keyboard and mouse messages enter the input devices.
// The window procedure calls these on the window thread; each does nothing
// while its device does not exist.

namespace norv::input::hard::windows {

// A Windows virtual-key code; held keys repeat key-downs.
void on_key_down(int code);
void on_key_up(int code);
// One UTF-16 unit of typed text: a character outside the basic plane comes as
// its two surrogates, one call each.
void on_char(char16_t unit);

// Cursor position in client pixels, y growing downwards.
void on_mouse_move(int x, int y);
// 0 for the left button, any other value for the right one.
void on_mouse_button_down(int button);
void on_mouse_button_up(int button);

// The client area's size in pixels; 0 while the window is minimised.
void on_window_size(int height, int width);

} // namespace norv::input::hard::windows
