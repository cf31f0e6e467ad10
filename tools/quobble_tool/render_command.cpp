// A scene drawn by the game's own graphics device, headless, into a PNG file.
#include "render_command.h"

#include <cstdio>

#include "norv/animate/soul.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/model_node_types.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "background_reading.h"
#include "offscreen_device.h"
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

// An option takes the next word as its value, whatever that word looks like. An option that comes
// last has no value, fits no branch and ends in usage, as does a second scene name.
Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--camera" && has_value) {
            options.camera = arguments[++i];
        } else if (argument == "--at" && has_value) {
            // Written as a negated comparison so that NaN, which fails every comparison, is
            // refused along with negative numbers.
            if (!norv::converter::convert(norv::String(arguments[++i].c_str()), &options.at) || !(options.at >= 0))
                throw norv::Gluck(where, "--at takes a number of seconds");
        } else if (argument == "--size" && has_value) {
            char end = 0;
            // The trailing %c catches leftover text: "800x600" converts two fields and passes,
            // "800x600p" converts three and "800" only one, so both are refused.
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

} // namespace

int render_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    const BackgroundReading reading;
    // These objects stay alive for the whole command. Locals are destroyed in reverse order, so
    // the root goes first, then the device, then the manager and the node types. Keep the root and
    // the device declared last.
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::node::EngineNodeTypes types;
    const norv::lib3d::node::FlatNodeTypes flat_types;
    const norv::lib3d::node::ModelNodeTypes model_types;
    const norv::lib3d::node::TextLibrary text_library;
    const norv::lib3d::node::TextNodeTypes text_types;
    // Pictures and meshes register with the devices as the scene makes them.
    const norv::lib3d::hard::Manager::Creator manager;
    OffscreenDevice device(options.width, options.height, where);
    norv::lib3d::node::RootNode root("root");
    norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root,
                                            norv::FilesystemString(options.scene.c_str(), true));
    // Looked up before the scene is advanced, so a wrong camera name throws before anything is
    // drawn or written.
    norv::lib3d::node::Camera& camera = find_camera(root, options.scene, options.camera);
    // The whole time is run as one single update, not frame by frame. At 0 no update is made and
    // the scene is drawn as loaded.
    if (options.at > 0)
        norv::animate::Soul::update_all(options.at);
    const Frame frame = device.Draw(camera);
    write_png(options.png, frame.width, frame.height, frame.pixels);
    std::printf("wrote %s, %dx%d\n", options.png.c_str(), frame.width, frame.height);
    return 0;
}

} // namespace quobble_tool
