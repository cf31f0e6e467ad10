/*
 * Runs the game's application in a window, with a plain changing colour as its picture, and logs
 * input events. The arguments give an optional frame count and an optional script, whose events
 * are kept by frame number. Each update counts a frame, sends that frame's scripted events to the
 * window and then lets the game update; each render draws a colour frame on the first graphics
 * device. After the run the numbers of frames updated and drawn are logged.
 */
#include "window_command.h"

#include <cstdio>

#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/input/event.h"
#include "norv/input/hard/windows/creator.h"
#include "norv/input/listener.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/render_context.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/headless/window_script.h"

namespace quobble_tool {

using headless::Script;
using headless::read_script;

namespace {

constexpr const char* where = "quobble_tool::window_command";

// A typed character as text; control characters and lone surrogate halves
// (a character outside the basic plane comes as two events) as U+XXXX.
norv::String character_text(const norv::WString& text)
{
    norv::String narrow;
    // "A" stays "A", while the Enter key's 0x0d becomes "U+000D" and an empty text "U+0000".
    const bool printable = !text.empty() && text[0] >= 0x20 && text[0] != 0x7f;
    if (printable && norv::convert::to_narrow(text, narrow))
        return narrow;
    return norv::String::format("U+%04X", text.empty() ? 0u : static_cast<unsigned>(text[0]));
}

// One line per event: device, kind, control or character, value.
class EventLogger : public norv::input::Listener {
public:
    void on_event(norv::input::Event& event) override
    {
        norv::logs::Log& log = norv::logs::log();
        log << event.device << " " << event.kind << " ";
        // Events of kind 2 carry a character in text; the others are named by their control.
        log << (event.kind == 2 ? character_text(event.text) : event.control);
        log << " " << event.value << "\n";
    }
};

// The graphics device on the main window, clearing each frame to a colour
// that slowly turns, so frames show; a resize goes through the device's
// reset and drawing goes on at the new size.
class Frames {
public:
    explicit Frames(norv::Window& window)
    {
        const auto& hardwares = norv::lib3d::hard::directx8::Creator::get_hardwares();
        // When this throws, the destructor does not run, so stop_mode is called only for a mode
        // that was set.
        if (hardwares.empty() || !hardwares[0]->set_mode(window, {"No (Window mode)", "0", "0", "None"}))
            throw norv::Gluck(where, "Could not set a video mode");
        hardware_ = hardwares[0];
    }
    ~Frames() { hardware_->stop_mode(); }
    // A copy would stop the same mode a second time.
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;

    void draw(int frame)
    {
        // A frame that the device does not start is skipped and not counted, so the number drawn
        // can fall short of the number run.
        if (!hardware_->start_frame())
            return;
        context_.reset();
        context_.viewport = {-1, 1, 1, -1};
        context_.fog_range = 1;
        // The phase climbs from 0 to just under 1 over 240 frames and starts again: frame 60 gives
        // 0.25 and so the colour {0.25, 0.3, 0.75}.
        const float phase = static_cast<float>(frame % 240) / 240.0f;
        context_.fog_colour = {phase, 0.3f, 1 - phase};
        hardware_->render(context_, *hardware_);
        hardware_->end_frame();
        ++drawn_;
    }
    int frames_drawn() const { return drawn_; }

private:
    norv::lib3d::hard::directx8::Hardware* hardware_ = nullptr;
    norv::lib3d::RenderContext context_;
    int drawn_ = 0;
};

class WindowApplication : public QuobbleApplication {
public:
    // The log, resource, window and input creators are virtual bases, so this most derived class
    // has to construct them itself; what QuobbleApplication's constructor might pass to them is
    // not used.
    WindowApplication(int frames, Script script)
        : norv::logs::Creator(norv::String("quobble-tool")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 384, true),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("Quobble"), norv::String()),
          frames_(frames),
          script_(std::move(script)),
          drawing_(get_window())
    {
        // A counted or scripted run gets a fixed step, so that the time each frame covers does not
        // hang on the machine's speed.
        if (frames_ > 0 || !script_.empty())
            set_fixed_step(scripted_step);
    }

    int frames_run() const { return frame_; }
    int frames_drawn() const { return drawing_.frames_drawn(); }

    bool update(double seconds) override
    {
        // Counting first makes the first update frame 1, the number that script events are matched
        // against.
        ++frame_;
        // The range holds every event for this frame, so several can be sent in one update; a
        // frame without events gives an empty range.
        const auto [first, last] = script_.equal_range(frame_);
        for (auto event = first; event != last; ++event) {
            if (!event->second.send(get_window().get_handle()))
                throw norv::Gluck(where, norv::String(("Could not send \"" + event->second.line + "\"").c_str()));
        }
        // The base's own result is ignored: the frame count alone decides what is returned.
        QuobbleApplication::update(seconds);
        // The last frame closes the window without the game's quit question.
        if (frame_ == frames_)
            StopRunning();
        // Without --frames, frames_ is 0 while frame_ counts up from 1, so the count does not end
        // the run and it goes on until the window closes.
        return frame_ != frames_;
    }

    // The tool's window closes without the game's quit question.
    bool confirm_close() override { return true; }

    bool render() override
    {
        drawing_.draw(frame_);
        return true;
    }

private:
    EventLogger logger_;
    const int frames_;
    const Script script_;
    int frame_ = 0;
    // Its constructor needs the window, which the base classes have made by then. As a member it
    // is destroyed before them, so stop_mode runs while the window's owner still exists.
    Frames drawing_;
};

} // namespace

int window_command(const Arguments& arguments)
{
    int frames = 0;
    Script script;
    // Arguments are taken in pairs of option and value. A name without a value, or a count of zero
    // or less, falls through to the usage error.
    for (std::size_t next = 0; next < arguments.size(); next += 2) {
        const bool valued = next + 1 < arguments.size();
        if (valued && arguments[next] == "--frames" && std::sscanf(arguments[next + 1].c_str(), "%d", &frames) == 1 &&
            frames > 0)
            continue;
        if (valued && arguments[next] == "--script") {
            script = read_script(arguments[next + 1]);
            continue;
        }
        throw norv::Gluck(where, "usage: window [--frames N] [--script FILE]");
    }
    WindowApplication application(frames, std::move(script));
    application.run();
    // Logged while application is still alive, because the log's creator is one of its bases.
    norv::logs::log() << "frames " << application.frames_run() << "\n";
    norv::logs::log() << "drawn " << application.frames_drawn() << "\n";
    return 0;
}

} // namespace quobble_tool
