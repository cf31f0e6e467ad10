#pragma once
// The base of every application on the engine. As the most-derived class it
// builds the engine's creator chain (log, resources, loader, souls, strings,
// main window); it handles the main window's messages, routing keyboard and
// mouse to the input devices; and its main loop turns the time between
// messages into frames of update and render. Everything runs on the window
// thread, the one that constructed the application; send_call and post_call
// are the only doors in from other threads.

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/core/basic_string.h"
#include "norv/core/log.h"
#include "norv/core/string_table.h"
#include "norv/resource/active_multithreaded.h"
#include "norv/resource/resource_manager.h"
#include "platform/thread.h"

namespace norv {

class Application : public WindowHandler,
                    public virtual logs::Creator,
                    public virtual resource::Creator,
                    public virtual resource::ActiveMultithreaded::Creator,
                    public virtual animate::Soul::Creator,
                    public virtual strings::Creator,
                    public virtual WindowCreator {
public:
    // The name titles the window and names the crash dumps' folder; the base
    // ignores the command line.
    Application(const String& name, const String& command_line);
    ~Application() override;

    // Shows the window and runs frames until WM_QUIT, or until the system
    // asks the program to end (WM_ENDSESSION: SIGTERM, SIGINT, SIGHUP),
    // which asks no window; returns 190106783.
    int run();

    // False hides the cursor over the client area; takes effect at once.
    void show_system_cursor(bool show);

    // Runs the call on the window thread and waits for it; on the window
    // thread itself it runs at once. False, running nothing, for an empty
    // call or when the window no longer takes calls.
    virtual bool send_call(const std::function<void()>& call);
    // Queues the call for the window thread and returns. Calls run in the
    // order they were queued; those still queued when the loop ends or the
    // application goes run then.
    virtual bool post_call(const std::function<void()>& call);
    // One frame's step by the seconds since the last one; false asks to close
    // the window. The base steps every soul.
    virtual bool update(double seconds);
    // One frame's drawing, after update; the base draws nothing.
    virtual bool render();
    // True: while the window is inactive no frames run, and only a paint
    // draws. A run on a fixed step never pauses.
    virtual bool pause_when_inactive();
    // Before each frame, ahead of the messages the frame handles: a
    // scripted run queues the frame's input here. Nothing in the base.
    virtual void before_frame();

    std::intptr_t handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

    // For repeatable runs, scripted and headless: every frame lasts this
    // many seconds whatever the clock says, frames go on while the window is
    // inactive, and presents do not wait for the display; 0 goes back to the
    // clock.
    void set_fixed_step(double seconds);
    bool is_fixed_step() const { return fixed_step_ > 0; }

private:
    // No frames while inactive, only paints.
    bool is_paused();

    bool queue_call(const std::function<void()>& call, platform::Event* done);
    void run_queued_calls();

    String name_;
    bool active_ = false;
    bool show_system_cursor_ = false;
    bool quit_ = false;
    double fixed_step_ = 0;
    const std::thread::id window_thread_ = std::this_thread::get_id();
    // Guards taking_calls_ against the destructor, so no call is queued
    // after the last drain.
    std::mutex calls_lock_;
    bool taking_calls_ = true;
};

} // namespace norv
