#pragma once
// An application whose frames follow a script: actions run at the start of
// given frames' updates, the update of last_frame answers false, and the
// frames, renders and window messages it sees are logged as short texts.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "norv/application/application.h"
#include "platform/messages.h"

namespace norv::testing_support {

class ScriptedApplication : public Application {
public:
    ScriptedApplication() : logs::Creator(String()), WindowCreator(512, 384, true), Application("Scripted", "") {}

    platform::WindowHandle window() const { return get_window().get_handle(); }

    // run() with a watchdog that posts WM_QUIT after a few seconds, so a loop
    // that never ends fails the test instead of hanging it.
    int run_guarded()
    {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock guard(lock);
            if (!ended.wait_for(guard, std::chrono::seconds(10), [&] { return done; })) {
                timed_out = true;
                platform::post_quit_message(0);
            }
        });
        const int result = run();
        {
            const std::lock_guard guard(lock);
            done = true;
        }
        ended.notify_one();
        watchdog.join();
        return result;
    }

    bool update(double seconds) override
    {
        ++frames;
        elapsed.push_back(seconds);
        log.push_back("update " + std::to_string(frames));
        if (const auto action = script.find(frames); action != script.end())
            action->second();
        Application::update(seconds);
        return frames != last_frame;
    }

    bool render() override
    {
        ++renders;
        log.push_back("render");
        return false;
    }

    bool pause_when_inactive() override { return pause; }

    std::intptr_t handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override
    {
        switch (message) {
        case platform::wm_activate:
            log.push_back("activate " + std::to_string(platform::low_word(wparam)));
            break;
        case platform::wm_paint:
            log.push_back("paint");
            break;
        case platform::wm_close:
            log.push_back("close");
            if (refusals > 0) {
                --refusals;
                return 1;
            }
            break;
        default:
            break;
        }
        return Application::handle_message(message, wparam, lparam);
    }

    std::map<int, std::function<void()>> script;
    int last_frame = 3;
    bool pause = true;
    // WM_CLOSE is answered 1 (refused) this many times.
    int refusals = 0;

    int frames = 0;
    int renders = 0;
    std::vector<double> elapsed;
    std::vector<std::string> log;
    bool timed_out = false;
};

} // namespace norv::testing_support
