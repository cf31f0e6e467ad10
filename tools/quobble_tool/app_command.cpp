// The engine's application run as the game runs it, with a scene of choice,
// scripted input and frames written out.
#include "app_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "platform/d3d9_gl.h"
#include "platform/synthetic_input.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/headless/png_file.h"
#include "quobble/headless/window_script.h"

namespace quobble_tool {

using headless::Script;
using headless::read_script;
using headless::write_png;
namespace {

constexpr const char* where = "quobble_tool::app_command";

struct Options {
    std::string scene;
    std::string camera = "Camera";
    std::string cursor;
    int frames = 0;
    Script script;
    int png_every = 0;
    std::string png_folder;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: app --scene NAME [--camera NODE] [--cursor NAME] [--frames N] [--script FILE] "
                             "[--png-every K DIR]");
}

// The extra %c matches only when something follows the number, so "12" gives a result of 1 and
// passes while "12x" gives 2 and is refused. Zero and negative counts are refused too, which
// leaves 0 in Options free to mean that no count was given.
int read_count(const std::string& text)
{
    int count = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d%c", &count, &end) != 1 || count < 1)
        usage();
    return count;
}

// A flag whose value is missing fails its has_value test and falls through to usage(). When a flag
// is repeated, the later value replaces the earlier one.
Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--scene" && has_value)
            options.scene = arguments[++i];
        else if (argument == "--camera" && has_value)
            options.camera = arguments[++i];
        else if (argument == "--cursor" && has_value)
            options.cursor = arguments[++i];
        else if (argument == "--frames" && has_value)
            options.frames = read_count(arguments[++i]);
        else if (argument == "--script" && has_value)
            options.script = read_script(arguments[++i], {{"mouse", headless::read_placed_mouse}});
        else if (argument == "--png-every" && i + 2 < arguments.size()) {
            // Takes two values, so the test above looks two places ahead: with "--png-every 10
            // out" as the whole command line, i is 0 and 2 < 3 holds.
            options.png_every = read_count(arguments[++i]);
            options.png_folder = arguments[++i];
            // A folder that cannot be made fails at the first frame, naming it.
            std::error_code ignored;
            std::filesystem::create_directories(options.png_folder, ignored);
        } else
            usage();
    }
    if (options.scene.empty())
        usage();
    return options;
}

class App : public QuobbleApplication {
public:
    // The creators are virtual bases, so this most derived class has to initialise them itself.
    // The body reads options_, since the parameter has been moved from by then.
    explicit App(Options options)
        : norv::logs::Creator(norv::String("quobble-tool")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 384, true),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("Quobble"), norv::String()),
          options_(std::move(options)),
          root_("root")
    {
        // A counted or scripted run advances by the same step each frame, so a script's frame
        // number stands for the same moment in every run. With neither option the fixed step is
        // not set.
        if (options_.frames > 0 || !options_.script.empty())
            set_fixed_step(scripted_step);
        camera_ = load_root(&root_, nullptr, norv::FilesystemString(options_.scene.c_str(), true),
                            norv::Atom(options_.camera.c_str()));
        if (!options_.cursor.empty())
            change_cursor(norv::FilesystemString(options_.cursor.c_str(), true), false);
        // The cast gives null both when there is no device and when it is of another kind.
        // render() and write_frame() use the pointer unchecked, so the constructor must not finish
        // without it.
        hardware_ = dynamic_cast<norv::lib3d::hard::directx8::Hardware*>(norv::lib3d::Application::get_hardware());
        if (hardware_ == nullptr)
            throw norv::Gluck(where, "No graphics device");
    }

    int frames_run() const { return frame_; }
    int frames_written() const { return written_; }

    // Frames count from 1. The script's events for this frame are sent before the base class
    // updates, and an event that cannot be sent ends the run with an exception that quotes its
    // line.
    bool update(double seconds) override
    {
        ++frame_;
        const auto [first, last] = options_.script.equal_range(frame_);
        for (auto event = first; event != last; ++event) {
            if (!event->second.send(get_window().get_handle()))
                throw norv::Gluck(where, norv::String(("Could not send \"" + event->second.line + "\"").c_str()));
        }
        // With --frames 3 the third call stops the run and returns false. Without --frames the
        // limit is 0, which frame_ never equals here because it is already at least 1.
        const bool running = QuobbleApplication::update(seconds);
        // The last frame closes the window without the game's quit question.
        if (frame_ == options_.frames)
            StopRunning();
        return running && frame_ != options_.frames;
    }

    // The scene, then the cursor over it; the frame is read before it is shown.
    // The tool's window closes without the game's quit question.
    bool confirm_close() override { return true; }

    // When the frame cannot be started nothing is drawn, no picture is written and end_frame() is
    // not called, so start and end stay paired.
    bool render() override
    {
        if (!hardware_->start_frame())
            return false;
        norv::lib3d::RenderContext context;
        camera_->prepare_render(hardware_, context);
        hardware_->render(context, *hardware_);
        render_cursor(*hardware_);
        // The zero test has to come first, as it keeps the remainder from dividing by zero. With K
        // = 10, frames 10, 20 and 30 are written, but not frame 1.
        if (options_.png_every != 0 && frame_ % options_.png_every == 0)
            write_frame();
        hardware_->end_frame();
        return true;
    }

private:
    void write_frame()
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        norv::platform::d3d9::read_back_buffer(*hardware_->get_device(), width, height, pixels);
        // Frame 42 becomes "/frame-000042.png", the slash joining it to the folder. Even a
        // ten-digit frame number needs only 22 characters with the terminator, so 32 are enough.
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame_);
        write_png(options_.png_folder + name, width, height, pixels);
        ++written_;
    }

    Options options_;
    norv::lib3d::node::RootNode root_;
    norv::lib3d::node::Camera* camera_ = nullptr;
    norv::lib3d::hard::directx8::Hardware* hardware_ = nullptr;
    int frame_ = 0;
    // Goes up only after write_png returns, so a picture that fails by exception is not counted.
    int written_ = 0;
};

} // namespace

// The options are read before App is constructed, so a wrong command line ends the command before
// a window is made. The totals are printed only when run() returns normally.
int app_command(const Arguments& arguments)
{
    App application(read_options(arguments));
    application.run();
    std::printf("frames %d\nwritten %d\n", application.frames_run(), application.frames_written());
    return 0;
}

} // namespace quobble_tool
