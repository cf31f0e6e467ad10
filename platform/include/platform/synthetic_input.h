#pragma once
// Events as the system would deliver them, queued behind those already
// waiting, for tests and scripted runs. They pass the same translation into
// messages as real ones. Each answers false when the event cannot be made
// (an unknown key name, no running queue).

#include "platform/window.h"

namespace norv::platform::synthetic {

// A key by its name as SDL_GetKeyFromName reads it ("A", "Return", "Left
// Shift", "F1"); repeat marks a held key's auto-repeat.
bool key(WindowHandle window, const char* name, bool down, bool repeat = false);
// Typed text in UTF-8, at most 31 bytes.
bool text(WindowHandle window, const char* utf8);
bool mouse_move(WindowHandle window, int x, int y);
// Puts the pointer itself over the client area, so that the cursor position
// reads it at once (a queued move changes it only when it is delivered).
void pointer_at(WindowHandle window, int x, int y);
// 0 is the left button, 1 the right one, 2 the middle one.
bool mouse_button(WindowHandle window, int button, bool down, int x, int y);
bool pointer_enters(WindowHandle window);
// The window's close button.
bool close_button(WindowHandle window);
// The system's request to end the program (as on SIGTERM, SIGINT or SIGHUP).
bool quit_request();
bool focus(WindowHandle window, bool gained);
bool expose(WindowHandle window);
bool minimized(WindowHandle window);
bool maximized(WindowHandle window);
bool restored(WindowHandle window);
bool size_changed(WindowHandle window, int client_width, int client_height);
// A display was connected, turned or removed.
bool display_changed();

} // namespace norv::platform::synthetic
