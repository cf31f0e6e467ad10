#pragma once
// What the window and message parts of the platform share about a window.
// Window thread only.

#include <cstdint>

#include <SDL.h>

#include "platform/window.h"

namespace norv::platform {

struct WindowRec {
    SDL_Window* sdl = nullptr;
    std::uint32_t id = 0;
    WindowProc proc = nullptr;
    void* user = nullptr;
    bool resizable = false;
    bool fullscreen = false;
    // The client area in desktop coordinates before full screen.
    SDL_Rect windowed{};
    // The last frame the window manager drew around the window: none shows
    // for a moment after full screen, and the window's sizes must not jump.
    Rect frame;
    bool destroyed = false;
    // What the messages so far have told, so synthetic events and real ones
    // leave the same state.
    bool focused = false;
    bool minimized = false;
    bool pointer_inside = false;
    // A minimise the program asked for is not the user's sc_minimize.
    bool minimize_requested = false;
    bool presents_paced = true;
};

// A live window by SDL's id; null for an unknown or freed one.
WindowRec* find_window(std::uint32_t id);
// The live windows that are not destroyed, oldest first; null past the end.
WindowRec* window_at(int index);
// The event type that carries posted messages; 0 before the first window.
std::uint32_t posted_event_type();

// Drops the queued messages of a window about to be freed.
void forget_messages(WindowRec* window);
// Drops every queued message: the queue ends with the last window.
void forget_all_messages();

} // namespace norv::platform
