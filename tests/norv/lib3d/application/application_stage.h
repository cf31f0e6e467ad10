#pragma once
// The application with graphics on an offscreen window over two recording
// devices, its content held in memory behind a gate the test opens, and a
// clock that moves only when the test moves it.

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/recording/listed_hardware.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window.h"

namespace norv::lib3d::testing_support {

using Files = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

inline const char* const windowed = "No (Window mode)";

// Holds every open until the gate opens; open at the start unless asked.
class Gate {
public:
    void close()
    {
        const std::lock_guard guard(mutex_);
        open_ = false;
    }
    void open()
    {
        {
            const std::lock_guard guard(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
};

// The files in memory, and real files by absolute path (the settings).
class GatedSource : public norv::testing_support::RecordingSource {
public:
    GatedSource(Files files, Gate& gate) : RecordingSource(std::move(files)), gate_(gate) {}
    std::unique_ptr<resource::Resource> open(const FilesystemString& name) override
    {
        if (!name.get_text().empty() && name.get_text()[0] == '/')
            return disk_->open(name);
        gate_.wait();
        return RecordingSource::open(name);
    }

private:
    Gate& gate_;
    const std::unique_ptr<resource::Source> disk_ = resource::make_file_source();
};

struct Stage {
    Files files = {};
    std::string command_line = {};
    bool first_starts = true;
    bool second_starts = true;
    // Asks the settings questions; none would open the platform's boxes.
    hard::Chooser* chooser = nullptr;
    std::function<void(Window&)> place_window = {};
};

// Before any window: every test's windows are offscreen.
inline const bool offscreen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}();

// Outlives every loader thread that may wait on it.
inline Gate& gate()
{
    static Gate gate;
    return gate;
}

// Two devices offering the same fullscreen and windowed modes, in the list
// for the application's lifetime.
class RecordingDevices {
public:
    explicit RecordingDevices(const Stage& stage)
    {
        first.set_accepts_modes(stage.first_starts);
        second.set_accepts_modes(stage.second_starts);
    }

private:
    const std::vector<hard::Hardware::ModeRow> modes_ = {{"Yes", "640", "480", "None"}, {windowed, "640", "480", "None"}};
    hard::recording::ListedHardware first_listed_{"first adapter", modes_};
    hard::recording::ListedHardware second_listed_{"second adapter", modes_};

public:
    hard::recording::Hardware& first = first_listed_.get_listed_hardware();
    hard::recording::Hardware& second = second_listed_.get_listed_hardware();
};

// Each test's own application name, so its settings file is its own.
inline String application_name()
{
    return String(("App3D" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())).c_str());
}

class StagedApplication : public Application, public virtual RecordingDevices {
public:
    explicit StagedApplication(const Stage& stage = {})
        : logs::Creator(String()),
          resource::Creator([files = stage.files] { return std::make_unique<GatedSource>(files, gate()); }),
          WindowCreator(512, 384, true),
          RecordingDevices(stage),
          Application(application_name(), String(stage.command_line.c_str()), stage.chooser, stage.place_window)
    {
    }

    platform::WindowHandle window() const { return get_window().get_handle(); }

    // Closes are refused while refusals remain; the step clicks the close
    // button at frame close_at and ends the loop at last_frame.
    void on_activate() override { hooks.push_back("activate"); }
    void on_deactivate() override { hooks.push_back("deactivate"); }
    bool confirm_close() override
    {
        hooks.push_back("confirm close");
        return refusals-- <= 0;
    }
    bool update(double seconds) override
    {
        Application::update(seconds);
        if (++frames == close_at)
            platform::synthetic::close_button(window());
        return frames < last_frame;
    }
    bool pause_when_inactive() override { return false; }
    std::intptr_t send(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0)
    {
        return platform::send_message(window(), message, wparam, lparam);
    }

    void begin_loading() override { hooks.push_back("begin"); }
    void loading_progress(double fraction) override { hooks.push_back("progress " + std::to_string(fraction)); }
    void end_loading() override { hooks.push_back("end"); }

    std::int64_t read_ticks() const override { return ticks += step_per_reading; }
    double seconds_per_tick() const override { return 0.001; }
    void pause(std::uint32_t milliseconds) override { pauses.push_back(milliseconds); }
    platform::Rect read_client_area() const override
    {
        return client_area ? *client_area : Application::read_client_area();
    }

    using Application::get_click_stop;
    using Application::get_click_time;
    using Application::get_cursor_animation;
    using Application::get_cursor_duration;
    using Application::get_cursor_node;
    using Application::get_cursor_root;
    using Application::loading_threshold_ms;

    // Milliseconds; 0 would read as "nothing pending noticed".
    mutable std::int64_t ticks = 1;
    // How far every reading moves the clock.
    std::int64_t step_per_reading = 0;
    Texts hooks;
    std::vector<std::uint32_t> pauses;
    // What the window system reports, when set.
    std::optional<platform::Rect> client_area;
    int refusals = 0;
    int frames = 0;
    int close_at = 0;
    int last_frame = 1000;
};

} // namespace norv::lib3d::testing_support
