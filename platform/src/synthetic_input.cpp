/*
 * Builds SDL events by hand and pushes them into SDL's queue, where the message code later
 * translates them like events from the system. A message therefore appears only when the queue is
 * next read, not during the call. A true result means that SDL queued the event. pointer_at
 * differs: it moves the real pointer and pushes nothing itself. Functions that take a window read
 * its record, so it must not be null.
 */
#include "platform/synthetic_input.h"

#include <cstring>

#include "window_rec.h"

namespace norv::platform::synthetic {

namespace {

bool push(SDL_Event& event)
{
    event.common.timestamp = SDL_GetTicks();
    // SDL answers 0 when an event filter drops the event and a negative number on error; both
    // count as failure.
    return SDL_PushEvent(&event) == 1;
}

bool window_event(WindowHandle window, SDL_WindowEventID what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = window->id;
    event.window.event = static_cast<Uint8>(what);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return push(event);
}

} // namespace

bool key(WindowHandle window, const char* name, bool down, bool repeat)
{
    // The name is one that SDL knows, such as "Return"; an unknown one pushes nothing.
    const SDL_Keycode keycode = SDL_GetKeyFromName(name);
    if (keycode == SDLK_UNKNOWN)
        return false;
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window->id;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = keycode;
    // Looked up in the current layout; translate_key puts it into the message's scan code bits.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    return push(event);
}

bool text(WindowHandle window, const char* utf8)
{
    SDL_Event event{};
    // One byte is kept for the terminating zero. Longer text is refused, as cutting it could split
    // a character.
    if (std::strlen(utf8) >= sizeof event.text.text)
        return false;
    event.text.type = SDL_TEXTINPUT;
    event.text.windowID = window->id;
    std::strcpy(event.text.text, utf8);
    return push(event);
}

bool mouse_move(WindowHandle window, int x, int y)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = window->id;
    // The button state stays 0, so the wm_mousemove reports no button held, even between a
    // mouse_button press and release.
    event.motion.x = x;
    event.motion.y = y;
    return push(event);
}

void pointer_at(WindowHandle window, int x, int y)
{
    SDL_WarpMouseInWindow(window->sdl, x, y);
}

bool mouse_button(WindowHandle window, int button, bool down, int x, int y)
{
    // Indexed by button: 0 left, 1 right, 2 middle. translate_mouse_button makes no message for
    // the middle one.
    static constexpr Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button > 2)
        return false;
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window->id;
    event.button.button = buttons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return push(event);
}

bool pointer_enters(WindowHandle window)
{
    return window_event(window, SDL_WINDOWEVENT_ENTER);
}

bool close_button(WindowHandle window)
{
    return window_event(window, SDL_WINDOWEVENT_CLOSE);
}

bool quit_request()
{
    SDL_Event event{};
    event.quit.type = SDL_QUIT;
    return push(event);
}

bool focus(WindowHandle window, bool gained)
{
    return window_event(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool expose(WindowHandle window)
{
    return window_event(window, SDL_WINDOWEVENT_EXPOSED);
}

bool minimized(WindowHandle window)
{
    return window_event(window, SDL_WINDOWEVENT_MINIMIZED);
}

bool maximized(WindowHandle window)
{
    // Only announces the change: the window itself keeps its state, and wm_size carries its real
    // size.
    return window_event(window, SDL_WINDOWEVENT_MAXIMIZED);
}

bool restored(WindowHandle window)
{
    return window_event(window, SDL_WINDOWEVENT_RESTORED);
}

bool size_changed(WindowHandle window, int client_width, int client_height)
{
    // Whether this becomes size_maximized or size_restored depends on the real window's flags.
    return window_event(window, SDL_WINDOWEVENT_SIZE_CHANGED, client_width, client_height);
}

bool display_changed()
{
    SDL_Event event{};
    event.display.type = SDL_DISPLAYEVENT;
    // translate does not look at the kind of display event, so this one stands for them all.
    event.display.event = SDL_DISPLAYEVENT_CONNECTED;
    return push(event);
}

} // namespace norv::platform::synthetic
