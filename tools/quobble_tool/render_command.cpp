// A scene drawn by the game's own graphics device, headless, into a PNG file.
#include "render_command.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "norv/animate/soul.h"
#include "norv/application/window.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/application/realisation.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/model_node_types.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/active_multithreaded.h"
#include "platform/d3d9_gl.h"
#include "platform/messages.h"
#include "quobble/resource_configuration.h"
#include "scene_command.h"
#include "quobble/headless/png_file.h"

namespace quobble_tool {

using headless::write_png;
namespace {

const char where[] = "quobble_tool::render_command";

struct Options {
    std::string scene;
    std::string camera;
    double at = 0;
    int width = 800;
    int height = 600;
    std::string png;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: render SCENE --camera NODE [--at SECONDS] [--size WxH] --png OUT");
}

Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--camera" && has_value) {
            options.camera = arguments[++i];
        } else if (argument == "--at" && has_value) {
            if (!norv::converter::convert(norv::String(arguments[++i].c_str()), &options.at) || !(options.at >= 0))
                throw norv::Gluck(where, "--at takes a number of seconds");
        } else if (argument == "--size" && has_value) {
            char end = 0;
            if (std::sscanf(arguments[++i].c_str(), "%dx%d%c", &options.width, &options.height, &end) != 2 ||
                options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192)
                throw norv::Gluck(where, "--size takes WIDTHxHEIGHT, each 1 to 8192");
        } else if (argument == "--png" && has_value) {
            options.png = arguments[++i];
        } else if (options.scene.empty() && !argument.starts_with("--")) {
            options.scene = argument;
        } else {
            usage();
        }
    }
    if (options.scene.empty() || options.camera.empty() || options.png.empty())
        usage();
    return options;
}

std::intptr_t procedure(void*, norv::platform::WindowHandle window, unsigned message, std::uintptr_t wparam,
                        std::intptr_t lparam)
{
    return norv::platform::default_window_proc(window, message, wparam, lparam);
}

// A hidden window of the frame's size, for the device to draw off screen.
class FrameWindow {
public:
    FrameWindow(int width, int height)
        : handle_(norv::platform::create_window("quobble-tool render", width, height, false, procedure, nullptr))
    {
        if (handle_ == nullptr)
            throw norv::Gluck(where, "Could not create a window");
        window_ = std::make_unique<norv::Window>(handle_);
    }
    ~FrameWindow() { norv::platform::destroy_window(handle_); }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    norv::Window& get() { return *window_; }

private:
    norv::platform::WindowHandle handle_;
    std::unique_ptr<norv::Window> window_;
};

// The background loader over the game's sources, for pictures and model files.
class Reading : public norv::resource::ActiveMultithreaded::Creator {
public:
    Reading() : norv::logs::Creator("quobble-tool"), norv::resource::Creator(ResourceConfiguration) {}
};

// Renders passes until every picture and model the scene asked for is on the
// device: they are asked for by the pass that first shows them. The
// application's pumps run with no time limit.
void realise(norv::lib3d::node::Camera& camera, norv::lib3d::hard::Hardware& hardware)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        norv::lib3d::RenderContext context;
        camera.prepare_render(&hardware, context);
        if (std::chrono::steady_clock::now() > give_up)
            throw norv::Gluck(where, "The scene's pictures and models never finished loading");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (norv::lib3d::realise_pending([] { return 0.0; }, 1.0) != 0);
}

} // namespace

int render_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    const Reading reading;
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::node::EngineNodeTypes types;
    const norv::lib3d::node::FlatNodeTypes flat_types;
    const norv::lib3d::node::ModelNodeTypes model_types;
    const norv::lib3d::node::TextLibrary text_library;
    const norv::lib3d::node::TextNodeTypes text_types;
    // Pictures and meshes register with the devices as the scene makes them.
    const norv::lib3d::hard::Manager::Creator manager;
    FrameWindow window(options.width, options.height);
    const norv::lib3d::hard::directx8::Creator devices(norv::platform::d3d9::load_gl_runtime(true));
    if (norv::lib3d::hard::directx8::Creator::get_hardwares().empty())
        throw norv::Gluck(where, "No graphics device");
    norv::lib3d::hard::directx8::Hardware& hardware = *norv::lib3d::hard::directx8::Creator::get_hardwares()[0];
    // The mode first, as the game sets it before any scene: symbol atlases
    // draw their pages for the devices working when they load.
    if (!hardware.set_mode(window.get(), {"No (Window mode)", "0", "0", "None"}))
        throw norv::Gluck(where, "Could not start a frame");
    norv::lib3d::node::RootNode root("root");
    norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root,
                                            norv::FilesystemString(options.scene.c_str(), true));
    norv::lib3d::node::Camera& camera = find_camera(root, options.scene, options.camera);
    if (options.at > 0)
        norv::animate::Soul::update_all(options.at);

    if (!hardware.start_frame())
        throw norv::Gluck(where, "Could not start a frame");
    realise(camera, hardware);
    {
        norv::lib3d::RenderContext context;
        camera.prepare_render(&hardware, context);
        hardware.render(context, hardware);
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    norv::platform::d3d9::read_back_buffer(*hardware.get_device(), width, height, pixels);
    hardware.end_frame();
    hardware.stop_mode();
    write_png(options.png, width, height, pixels);
    std::printf("wrote %s, %dx%d\n", options.png.c_str(), width, height);
    return 0;
}

} // namespace quobble_tool
