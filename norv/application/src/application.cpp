/*
 * Runs the main loop, answers the window's messages and carries calls in from other threads. The
 * loop empties the message queue before each stage of a frame, so input is handled ahead of the
 * step that uses it. A cross-thread call travels as a posted call_message: lparam holds a heap
 * copy of the function, wparam the sender's event or null. It is run by handle_message while
 * messages are dispatched, or by run_queued_calls once the loop has ended.
 */
#include "norv/application/application.h"

#include <memory>
#include <string>

#include "norv/core/clock.h"
#include "norv/core/crash.h"
#include "norv/input/hard/windows/windows_input.h"
#include "platform/end_request.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace norv {

namespace {

// Message numbers from wm_user up are left to applications, so this one does not collide with the
// system's.
constexpr unsigned call_message = platform::wm_user + 1;
constexpr int run_result = 190106783;

using Call = std::function<void()>;

// Takes a queued call off its message, runs it, wakes its sender and frees
// it, also when the call throws.
void run_call(std::uintptr_t wparam, std::intptr_t lparam)
{
    const std::unique_ptr<Call> call(reinterpret_cast<Call*>(lparam));
    // Declared after the owning pointer and so destroyed before it: the sender wakes first, then
    // the copy is freed. A posted call has a null event and wakes nobody.
    struct Wake {
        platform::Event* done;
        ~Wake()
        {
            if (done != nullptr)
                done->set();
        }
    } const wake{reinterpret_cast<platform::Event*>(wparam)};
    (*call)();
}

// Takes, translates and dispatches one message; false for WM_QUIT.
bool pump()
{
    platform::Message message;
    if (!platform::get_message(message))
        return false;
    platform::translate_message(message);
    platform::dispatch_message(message);
    return true;
}

} // namespace

// Virtual bases are built first, so the window exists before WindowHandler registers with it and
// before the body sets its title. A class derived from this one must initialise WindowCreator
// itself, because only the most-derived class builds virtual bases.
Application::Application(const String& name, const String&)
    : logs::Creator(String()),
      WindowCreator(512, 384, true),
      WindowHandler(static_cast<WindowCreator&>(*this)),
      name_(name)
{
    crash::install(name_);
    platform::watch_end_requests();
    platform::set_window_title(get_window().get_handle(), std::string(name_.data(), name_.size()).c_str());
}

Application::~Application()
{
    quit_ = true;
    {
        // A concurrent queue_call either posts before the flag drops, and the drain below runs its
        // call, or sees the flag and returns false. Draining first could leave a sender waiting
        // for a call nobody runs.
        const std::lock_guard guard(calls_lock_);
        taking_calls_ = false;
    }
    run_queued_calls();
    platform::stop_watching_end_requests();
    crash::unload();
}

int Application::run()
{
    const platform::WindowHandle window = get_window().get_handle();
    platform::show_window(window, platform::ShowCommand::show_normal);
    const double seconds_per_tick = get_seconds_per_tick();
    std::int64_t previous = get_ticks();
    bool closing = false;
    bool frame_begun = false;
    while (!quit_) {
        if (platform::peek_message()) {
            if (!pump())
                break;
            continue;
        }
        // Only messages until WM_QUIT comes.
        if (closing)
            continue;
        if (is_paused()) {
            if (!pump())
                break;
            continue;
        }
        // What it queues is handled before the frame's step.
        if (!frame_begun) {
            // A frame takes two passes. The first calls before_frame and goes back to the message
            // check; the second, reached once the queue is empty, does the step. The flag keeps
            // before_frame from running twice for one step.
            frame_begun = true;
            before_frame();
            continue;
        }
        frame_begun = false;
        const std::int64_t now = get_ticks();
        // With a fixed step of 0.02 the frame lasts 0.02 seconds however many ticks passed.
        // previous still advances, so a return to the clock does not count the fixed-step frames
        // as one long step.
        const double seconds = fixed_step_ > 0 ? fixed_step_ : static_cast<double>(now - previous) * seconds_per_tick;
        previous = now;
        // A refused close (a handler answered nonzero) leaves the loop running.
        if (!update(seconds))
            closing = platform::send_message(window, platform::wm_close, 0, 0) == 0;
        render();
    }
    // wm_endsession can stop the loop with calls still queued; running them here wakes the threads
    // waiting in send_call.
    run_queued_calls();
    return run_result;
}

void Application::show_system_cursor(bool show)
{
    show_system_cursor_ = show;
    platform::refresh_cursor(get_window().get_handle());
}

bool Application::send_call(const std::function<void()>& call)
{
    if (!call)
        return false;
    // The window thread cannot wait for a message only it would pump.
    if (std::this_thread::get_id() == window_thread_) {
        call();
        return true;
    }
    // The message carries only the address of this local event, so this function must not return
    // before the call has signalled it. When queueing fails nothing would signal it, and the wait
    // is skipped.
    platform::Event done(false, false);
    return queue_call(call, &done) && done.wait();
}

bool Application::post_call(const std::function<void()>& call)
{
    return call && queue_call(call, nullptr);
}

bool Application::queue_call(const std::function<void()>& call, platform::Event* done)
{
    // Copied before the lock is taken, so the function's copy constructor never runs under it. If
    // posting fails, the unique_ptr still owns the copy and frees it.
    auto copy = std::make_unique<Call>(call);
    const std::lock_guard guard(calls_lock_);
    if (!taking_calls_ || !platform::post_message(get_window().get_handle(), call_message,
                                                  reinterpret_cast<std::uintptr_t>(done),
                                                  reinterpret_cast<std::intptr_t>(copy.get())))
        return false;
    // The message owns the copy now.
    copy.release();
    return true;
}

void Application::run_queued_calls()
{
    platform::Message message;
    // Takes call messages only and leaves the others queued. A call that posts another has it run
    // by this same loop, as long as calls are still taken.
    while (platform::take_message(call_message, message))
        run_call(message.wparam, message.lparam);
}

void Application::set_fixed_step(double seconds)
{
    fixed_step_ = seconds;
    platform::set_presents_paced(get_window().get_handle(), seconds <= 0);
}

bool Application::is_paused()
{
    return !active_ && fixed_step_ <= 0 && pause_when_inactive();
}

bool Application::update(double seconds)
{
    animate::Soul::update_all(seconds);
    return true;
}

bool Application::render()
{
    return false;
}

bool Application::pause_when_inactive()
{
    return true;
}

void Application::before_frame() {}

// Returns 0 even for messages it acted on, so later handlers and the default procedure see them
// too. The hidden cursor is the one exception.
std::intptr_t Application::handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    namespace devices = input::hard::windows;
    const platform::WindowHandle window = get_window().get_handle();
    const auto position = static_cast<std::uintptr_t>(lparam);
    switch (message) {
    case platform::wm_size: {
        const platform::Rect client = platform::get_client_rect(window);
        devices::on_window_size(client.height(), client.width());
        break;
    }
    case platform::wm_activate:
        if (platform::low_word(wparam) == platform::wa_inactive)
            active_ = false;
        else if (platform::low_word(wparam) == platform::wa_active ||
                 platform::low_word(wparam) == platform::wa_clickactive)
            active_ = true;
        break;
    case platform::wm_paint:
        // While frames run, the loop does the drawing; a paint needs to draw only when paused.
        if (is_paused())
            render();
        break;
    case platform::wm_close:
        platform::post_message(window, platform::wm_quit, 0, 0);
        break;
    case platform::wm_endsession:
        // The system ends the program: the loop ends now, asking nothing.
        quit_ = true;
        break;
    case platform::wm_setcursor:
        if (platform::low_word(position) == platform::ht_client && !show_system_cursor_) {
            // The nonzero answer keeps the default procedure from setting a cursor of its own.
            platform::set_cursor_visible(false);
            return 1;
        }
        break;
    case platform::wm_keydown:
        devices::on_key_down(static_cast<int>(wparam));
        break;
    case platform::wm_keyup:
        devices::on_key_up(static_cast<int>(wparam));
        break;
    case platform::wm_char:
        devices::on_char(static_cast<char16_t>(wparam));
        break;
    case platform::wm_mousemove:
        // The words are read as signed because a position can lie left of or above the client
        // area: 0xFFFF means -1.
        devices::on_mouse_move(platform::signed_low_word(position), platform::signed_high_word(position));
        break;
    case platform::wm_lbuttondown:
        devices::on_mouse_button_down(0);
        break;
    case platform::wm_lbuttonup:
        devices::on_mouse_button_up(0);
        break;
    case platform::wm_rbuttondown:
        devices::on_mouse_button_down(1);
        break;
    case platform::wm_rbuttonup:
        devices::on_mouse_button_up(1);
        break;
    case call_message:
        run_call(wparam, lparam);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace norv
