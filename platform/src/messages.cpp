/*
 * Turns SDL events into window messages and delivers them to window procedures. Events, among them
 * posted messages travelling as SDL user events, are translated in arrival order into the shared
 * pending deque. get_message and take_message take from it, and dispatch_message passes a message
 * through send_message to the window's procedure, or to default_window_proc where there is none.
 * translate_message belongs right after a key message is taken, because it puts its character at
 * the front of the deque. The deque has no lock, so translating and taking must stay on one
 * thread; post_message touches only SDL's queue.
 */
#include "platform/messages.h"

#include <algorithm>
#include <deque>
#include <string>

#include "instance_raise.h"
#include "platform/text.h"
#include "virtual_keys.h"
#include "window_rec.h"

namespace norv::platform {

namespace {

// Outside the numbers a program uses for its own messages.
constexpr unsigned raise_request = 0xc001;

// Messages translated from SDL events and not yet taken. One event may make
// several messages (a text of two UTF-16 units, a minimise), so they wait here.
std::deque<Message> pending;

void queue(WindowRec* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    pending.push_back(Message{window, message, wparam, lparam});
}

// Null both for an unknown id and for a window that has handled its wm_close, whose record may
// still be found.
WindowRec* live_window(std::uint32_t id)
{
    WindowRec* window = find_window(id);
    return window != nullptr && !window->destroyed ? window : nullptr;
}

// SDL reports focus lost before the minimise that caused it.
bool minimizing(const WindowRec& window)
{
    // Covers a minimise already translated or already applied by SDL; the peek below covers one
    // still waiting behind the focus event.
    if (window.minimized || (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_MINIMIZED) != 0)
        return true;
    SDL_Event waiting[16];
    // Peeking leaves the events in place, to be translated in their turn. At most the first 16
    // waiting window events are looked at.
    const int count = SDL_PeepEvents(waiting, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    // SDL reports an error as a negative count; raising it to 0 makes the range empty.
    return std::any_of(waiting, waiting + std::max(count, 0), [&](const SDL_Event& event) {
        return event.window.windowID == window.id && event.window.event == SDL_WINDOWEVENT_MINIMIZED;
    });
}

// SDL's maximised and restored events carry no size, so the window is asked for it.
std::intptr_t client_size(const WindowRec& window)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.sdl, &width, &height);
    return make_long(width, height);
}

void translate_window_event(const SDL_WindowEvent& event)
{
    WindowRec* window = live_window(event.windowID);
    if (window == nullptr)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        window->focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // The flag sits in the high word: losing focus to a minimise gives wa_inactive | 0x10000.
        const std::uintptr_t minimized_flag = minimizing(*window) ? 1u << 16 : 0u;
        queue(window, wm_activate, (window->focused ? wa_active : wa_inactive) | minimized_flag, 0);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        window->minimized = true;
        // A minimise without minimize_requested set is first announced as a command. The flag is
        // then cleared, so it covers one minimise event.
        if (!window->minimize_requested)
            queue(window, wm_syscommand, sc_minimize, 0);
        window->minimize_requested = false;
        queue(window, wm_size, size_minimized, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        window->minimized = false;
        queue(window, wm_size, size_maximized, client_size(*window));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->minimized = false;
        queue(window, wm_size, size_restored, client_size(*window));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event tells only the new size, so the window's flags decide which kind of wm_size it
        // becomes.
        const bool maximized = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) != 0;
        queue(window, wm_size, maximized ? size_maximized : size_restored, make_long(event.data1, event.data2));
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        queue(window, wm_paint, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queue(window, wm_close, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        window->pointer_inside = true;
        // The low word is the hit area, which default_window_proc tests before it shows the
        // cursor.
        queue(window, wm_setcursor, 0, make_long(ht_client, wm_mousemove));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        window->pointer_inside = false;
        break;
    default:
        break;
    }
}

void translate_key(const SDL_KeyboardEvent& event)
{
    WindowRec* window = live_window(event.windowID);
    const int code = virtual_key(event.keysym.sym, event.keysym.scancode);
    // virtual_key answers 0 for a key that has no code; such a key makes no message.
    if (window == nullptr || code == 0)
        return;
    // Repeat count 1, the scan code, and whether the key was down before.
    std::intptr_t details = 1 | (static_cast<std::intptr_t>(event.keysym.scancode & 0xff) << 16);
    // For the A key, SDL scancode 4, a first press gives 0x00040001. A repeat adds bit 30
    // (0x40040001) and a release adds bits 30 and 31 (0xc0040001).
    if (event.type == SDL_KEYUP)
        details |= std::intptr_t{3} << 30;
    else if (event.repeat != 0)
        details |= std::intptr_t{1} << 30;
    queue(window, event.type == SDL_KEYDOWN ? wm_keydown : wm_keyup, static_cast<std::uintptr_t>(code), details);
}

void translate_text(const SDL_TextInputEvent& event)
{
    WindowRec* window = live_window(event.windowID);
    std::u16string units;
    // Malformed UTF-8 drops the whole text, not just the bad part.
    if (window == nullptr || !utf8_to_utf16(event.text, event.text + std::char_traits<char>::length(event.text), units))
        return;
    // A character above U+FFFF arrives as two wm_char messages, high surrogate first.
    for (const char16_t unit : units)
        queue(window, wm_char, unit, 0);
}

void translate_mouse_button(const SDL_MouseButtonEvent& event)
{
    WindowRec* window = live_window(event.windowID);
    if (window == nullptr || (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT))
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const unsigned message = event.button == SDL_BUTTON_LEFT ? (down ? wm_lbuttondown : wm_lbuttonup)
                                                             : (down ? wm_rbuttondown : wm_rbuttonup);
    queue(window, message, 0, make_long(event.x, event.y));
}

void translate_posted(const SDL_UserEvent& event)
{
    // Posted messages outlive the window's close: what they carry (a call
    // someone waits on) must still be taken off the queue.
    if (event.code == static_cast<Sint32>(raise_request)) {
        // Runs on the thread that translates events, not on the one that posted the request, and
        // queues no message.
        raise_windows();
        return;
    }
    // Looks up with find_window, not live_window, so a destroyed window that is still listed gets
    // its message. Id 0 means the message was posted without a window and is queued with a null
    // one; an id no longer known drops it.
    WindowRec* window = nullptr;
    if (event.windowID != 0 && (window = find_window(event.windowID)) == nullptr)
        return;
    queue(window, static_cast<unsigned>(event.code), reinterpret_cast<std::uintptr_t>(event.data1),
          reinterpret_cast<std::intptr_t>(event.data2));
}

void translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        translate_window_event(event.window);
        break;
    case SDL_QUIT:
        // The system ends the program: no window is asked whether to close.
        if (WindowRec* window = window_at(0))
            queue(window, wm_endsession, 1, 0);
        break;
    case SDL_DISPLAYEVENT:
        // window_at answers null past the last window, which ends the loop.
        for (int index = 0; WindowRec* window = window_at(index); ++index) {
            const Rect desktop = get_desktop_rect(window);
            queue(window, wm_displaychange, 32, make_long(desktop.width(), desktop.height()));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(event.key);
        break;
    case SDL_TEXTINPUT:
        translate_text(event.text);
        break;
    case SDL_MOUSEMOTION:
        if (WindowRec* window = live_window(event.motion.windowID)) {
            // Bit 0 is the left button and bit 1 the right, so both held give 3.
            const std::uintptr_t buttons = ((event.motion.state & SDL_BUTTON_LMASK) != 0 ? 1u : 0u) |
                                           ((event.motion.state & SDL_BUTTON_RMASK) != 0 ? 2u : 0u);
            queue(window, wm_mousemove, buttons, make_long(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translate_mouse_button(event.button);
        break;
    default:
        // A posted_event_type of 0 means there is no type for posted messages, so an event of type
        // 0 must not match it.
        if (event.type == posted_event_type() && event.type != 0)
            translate_posted(event.user);
        break;
    }
}

// SDL_PollEvent may answer "none" while events wait behind its end-of-poll
// marker; taking events this way sees every one that is queued.
bool next_event(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

// Translates waiting events until a message is pending or none is left.
bool poll()
{
    // SDL_PeepEvents does not collect input from the system itself, so this has to come first.
    SDL_PumpEvents();
    SDL_Event event;
    // Stops at the first event that makes a message. Later ones stay in SDL's queue, where
    // minimizing can still see them.
    while (pending.empty() && next_event(event))
        translate(event);
    return !pending.empty();
}

// The deque must not be empty. For wm_quit the answer is false, but message is filled all the
// same, so the exit code can be read from its wparam.
bool take_front(Message& message)
{
    message = pending.front();
    pending.pop_front();
    return message.message != wm_quit;
}

} // namespace

// Pending messages hold plain window pointers, so this must run before the record goes away.
// Events still in SDL's queue carry an id instead and are looked up when translated.
void forget_messages(WindowRec* window)
{
    std::erase_if(pending, [window](const Message& message) { return message.window == window; });
}

void forget_all_messages()
{
    pending.clear();
}

// Takes no message, but may translate events and so run a waiting raise request.
bool peek_message()
{
    return poll();
}

// Unlike poll, translates every waiting event before searching, so a match behind other messages
// is found. Those others stay pending in their order. The window is not compared, and a taken
// wm_quit gets no special treatment.
bool take_message(unsigned message_number, Message& message)
{
    SDL_PumpEvents();
    SDL_Event event;
    while (next_event(event))
        translate(event);
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [message_number](const Message& m) { return m.message == message_number; });
    if (found == pending.end())
        return false;
    message = *found;
    pending.erase(found);
    return true;
}

bool get_message(Message& message)
{
    SDL_Event event;
    while (!poll()) {
        // Without a running queue nothing will ever come: end as WM_QUIT does.
        if (SDL_WaitEvent(&event) == 0) {
            message = Message{nullptr, wm_quit, 0, 0};
            return false;
        }
        // SDL_WaitEvent has already removed this event from the queue, so it must be translated
        // here. It may make no message, and then the loop waits again.
        translate(event);
    }
    return take_front(message);
}

void translate_message(const Message& message)
{
    if (message.message != wm_keydown)
        return;
    // Only backspace, tab, return and escape get their character here; printable text comes from
    // SDL's text events through translate_text.
    switch (message.wparam) {
    case 8:
    case 9:
    case 13:
    case 27:
        // At the front, so the character is taken before whatever followed the key press.
        pending.push_front(Message{message.window, wm_char, message.wparam, message.lparam});
        break;
    default:
        break;
    }
}

// Messages without a window, such as those posted with a null one, have no procedure to go to and
// end here.
std::intptr_t dispatch_message(const Message& message)
{
    if (message.window == nullptr)
        return 0;
    return send_message(message.window, message.message, message.wparam, message.lparam);
}

// Calls the procedure at once on the caller's thread, ahead of anything pending. A destroyed
// window receives nothing more.
std::intptr_t send_message(WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    if (window == nullptr || window->destroyed)
        return 0;
    if (window->proc == nullptr)
        return default_window_proc(window, message, wparam, lparam);
    return window->proc(window->user, window, message, wparam, lparam);
}

bool post_message(WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    const std::uint32_t type = posted_event_type();
    if (type == 0)
        return false;
    SDL_Event event{};
    event.user.type = type;
    // The id travels instead of the pointer, so translate_posted can notice a window that went
    // away in the meantime.
    event.user.windowID = window != nullptr ? window->id : 0;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(wparam);
    event.user.data2 = reinterpret_cast<void*>(lparam);
    return SDL_PushEvent(&event) == 1;
}

// Called on InstanceClaim's listener thread, so it must do no more than push an SDL event.
void post_raise_request()
{
    post_message(nullptr, raise_request, 0, 0);
}

// The quit waits its turn behind events already queued; get_message returns false when it takes
// it.
bool post_quit_message(int exit_code)
{
    return post_message(nullptr, wm_quit, static_cast<std::uintptr_t>(exit_code), 0);
}

std::intptr_t default_window_proc(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam)
{
    switch (message) {
    case wm_close:
        // The SDL window itself lives on until destroy_window: an OpenGL
        // context may still be bound to it.
        if (!window->destroyed) {
            SDL_HideWindow(window->sdl);
            // Must come before destroyed is set, because send_message refuses a destroyed window.
            send_message(window, wm_destroy, 0, 0);
            window->destroyed = true;
        }
        return 0;
    case wm_syscommand:
        // The low four bits are masked off, so they do not affect the match.
        if ((wparam & 0xfff0u) == sc_minimize)
            SDL_MinimizeWindow(window->sdl);
        return 0;
    case wm_setcursor:
        if (low_word(static_cast<std::uintptr_t>(lparam)) == ht_client) {
            SDL_ShowCursor(SDL_ENABLE);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace norv::platform
