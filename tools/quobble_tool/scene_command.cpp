// A scene as the engine loads it, posed by an animation, seen through a
// camera on the recording device.

#include "scene_command.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "norv/animate/animation_file.h"
#include "norv/animate/soul.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/output_stream.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/xml/stream_writer.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace quobble_tool {

namespace {

using norv::lib3d::RenderItem;
using norv::lib3d::RenderLight;
using norv::lib3d::node::Node;

const char where[] = "quobble_tool::scene_command";

// The time stays text here, so that an empty string can mean "not given"; pose converts it.
struct Options {
    std::string scene;
    bool save = false;
    std::string camera;
    std::string animation;
    std::string at;
    std::string node;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: scene NAME [--save] [--camera NODE] [--anim NAME --at SECONDS [--node NODE]]");
}

// The first word without leading dashes is the scene. A second one, an unknown option or an option
// lacking its value ends in usage.
Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--save")
            options.save = true;
        else if (argument == "--camera" && has_value)
            options.camera = arguments[++i];
        else if (argument == "--anim" && has_value)
            options.animation = arguments[++i];
        else if (argument == "--node" && has_value)
            options.node = arguments[++i];
        else if (argument == "--at" && has_value)
            options.at = arguments[++i];
        else if (options.scene.empty() && !argument.starts_with("--"))
            options.scene = argument;
        else
            usage();
    }
    // The two emptiness tests must agree: --anim and --at come together or not at all.
    if (options.scene.empty() || options.animation.empty() != options.at.empty())
        usage();
    return options;
}

std::string text(const norv::String& s)
{
    return {s.begin(), s.end()};
}

// Used for positions, rotations, scales and colours alike; the brackets keep the parts together
// within a line of the report.
std::string text(const norv::math::Vector3<float>& v)
{
    norv::String s;
    norv::converter::append_text(s, v);
    return "(" + text(s) + ")";
}

std::string name_of(const Node& node)
{
    return text(node.get_name().get_name());
}

// A sprite's size as it answers it: 0 while neither a size was set nor its
// picture is ready.
std::string size_of(Node& node)
{
    // The cast gives null for a node that is not a sprite, and the empty text then leaves the size
    // out of that node's line.
    const auto* sprite = norv::lib3d::node::node_cast<norv::lib3d::node::Sprite>(&node);
    if (sprite == nullptr)
        return "";
    return " size " + std::to_string(sprite->get_width()) + "x" + std::to_string(sprite->get_height());
}

// Depth first, without recursion: a tree may be as deep as a load allows.
void print_tree(std::FILE* out, Node& top)
{
    // Each entry pairs a node with its depth, which is used only for the indent.
    std::vector<std::pair<Node*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        // Copied out, not referenced, because the entry is gone after pop_back.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // The width given to %*s pads an empty string, two spaces a level: a node at depth 2 is
        // indented by four.
        std::fprintf(out, "%*s%s \"%s\" position %s world %s rotation %s scale %s%s%s\n", depth * 2, "",
                     text(node->get_type().get_name()).c_str(), name_of(*node).c_str(),
                     text(node->get_position()).c_str(), text(node->get_world_position()).c_str(),
                     text(node->get_rotation()).c_str(), text(node->get_scale()).c_str(), size_of(*node).c_str(),
                     node->is_visible() ? "" : " hidden");
        const Node::Children& children = node->get_children();
        // Pushed last to first, because the stack hands back the newest entry. With children A and
        // B, A is popped first and its whole subtree is printed before B, which keeps the scene's
        // order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }
}

void print_item(std::FILE* out, int position, const RenderItem& item, bool opaque)
{
    // The fourth column of the world matrix holds the translation, so this is where the item
    // stands in the world.
    const norv::math::Vector3<float> at{item.world(0, 3), item.world(1, 3), item.world(2, 3)};
    std::fprintf(out, "item %d: %s priority %g at %s radius %g primitives %d\n", position,
                 opaque ? "opaque" : "transparent", item.priority, text(at).c_str(), item.bounds.radius,
                 item.primitive_count);
}

void print_light(std::FILE* out, int position, const RenderLight& light)
{
    static const char* const attenuations[] = {"CONSTANT", "LINEAR", "QUADRATIC"};
    // Used as an index into the names above, so a new attenuation kind needs its name there, in
    // the same order. A value past the table prints "?".
    const auto attenuation = static_cast<std::size_t>(light.attenuation);
    // Both branches leave the line open; the print after them adds the fields that the two kinds
    // share and ends it.
    if (light.kind == norv::lib3d::LightKind::directional)
        std::fprintf(out, "light %d: directional direction %s", position, text(light.direction).c_str());
    else
        std::fprintf(out, "light %d: point at %s attenuation %s", position, text(light.position).c_str(),
                     attenuation < std::size(attenuations) ? attenuations[attenuation] : "?");
    std::fprintf(out, " diffuse %s intensity %g range %g factors %s\n", text(light.diffuse).c_str(),
                 light.intensity, light.range, text(light.attenuation_factors).c_str());
}

// One pass through the camera on the recording device, as the game draws.
void render(std::FILE* out, norv::lib3d::node::Camera& camera)
{
    // The device is made afresh for this one pass, so the first drawing it records is the pass
    // rendered below.
    norv::lib3d::hard::recording::Hardware hardware("quobble-tool");
    // In the device list while it draws, so that the nodes that keep data
    // per device (text) make theirs.
    struct Listed {
        explicit Listed(norv::lib3d::hard::Hardware& hardware) : hardware(hardware)
        {
            norv::lib3d::hard::Manager::add_hardware(&hardware);
        }
        // The guard is declared after the device and so destroyed before it. The device therefore
        // leaves the list while it still exists, also when drawing throws.
        ~Listed() { norv::lib3d::hard::Manager::remove_hardware(&hardware); }
        norv::lib3d::hard::Hardware& hardware;
    } const listed(hardware);
    const auto target = hardware.create_render_target("scene", 800, 600);
    norv::lib3d::RenderContext context;
    // Gathers the camera's items and lights into the context. This must come before the render
    // call, which draws from that context.
    camera.prepare_render(&hardware, context);
    hardware.render(context, *target);
    const auto& drawing = hardware.get_drawings().at(0);

    std::fprintf(out, "camera \"%s\" %s\n", name_of(camera).c_str(), text(camera.get_type().get_name()).c_str());
    const auto drawn = static_cast<int>(drawing.items.size());
    if (drawn == 0)
        std::fprintf(out, "no items\n");
    // The drawing keeps its opaque items in front. With 5 items and an opaque count of 3, items 0
    // to 2 print as opaque, 3 and 4 as transparent.
    for (int i = 0; i < drawn; ++i)
        print_item(out, i, drawing.items[static_cast<std::size_t>(i)], i < drawing.opaque_count);
    // Culled items are those the context holds but the drawing lacks: 12 gathered and 9 drawn
    // gives 3 culled.
    std::fprintf(out, "%d items drawn, %d culled\n", drawn, static_cast<int>(context.get_items().size()) - drawn);
    for (std::size_t i = 0; i < drawing.lights.size(); ++i)
        print_light(out, static_cast<int>(i), drawing.lights[i]);
    std::fprintf(out, "ambient %s\n", text(context.ambient).c_str());
}

// Collects the saved document, written once it is whole.
class SavedText : public norv::OutputStream {
public:
    // Appends and reports the full length as written, so the XML writer sees no short write here.
    // A failure of the real output shows up only in save.
    int write(const char* first, const char* last) override
    {
        bytes.append(first, last);
        return static_cast<int>(last - first);
    }
    void flush() override {}

    std::string bytes;
};

// The document is first built in memory, so if writing an element throws, standard output has
// received nothing. A short count from fwrite is then the one sign of a failed write.
void save(Node& scene)
{
    SavedText out;
    norv::xml::StreamWriter writer(out);
    writer.write_element("Scene", scene);
    if (std::fwrite(out.bytes.data(), 1, out.bytes.size(), stdout) != out.bytes.size())
        throw norv::Gluck(where, "Could not write to standard output");
}

// Sets the scene to one moment of the animation and leaves it there for the tree, the drawing and
// the saved file. The time is converted first, so a bad number is reported before the animation is
// loaded.
void pose(std::FILE* out, Node& scene, const Options& options)
{
    double seconds = 0;
    if (!norv::converter::convert(norv::String(options.at.c_str()), &seconds))
        throw norv::Gluck(where, "--at takes a number of seconds");
    norv::animate::Animation animation =
        norv::animate::load_animation(norv::FilesystemString(options.animation.c_str(), true));
    // As the game binds a screen's animation: targets among the scene's
    // nodes, or those of the node that plays it. A target that is not there
    // would leave its channel idle in the game.
    Node* target = &scene;
    // With --node, targets are looked for from that node and not from the scene's top. A name that
    // is not found leaves the pointer null for the check below.
    if (!options.node.empty())
        target = scene.find_node(norv::Atom(options.node.c_str()), true);
    if (target == nullptr)
        throw norv::GluckBadResource(where, "Node not found", norv::FilesystemString(options.scene.c_str(), true));
    // A failed binding is an error here, since the report would otherwise show a scene that is
    // only partly posed.
    if (!animation.bind(*target, false))
        throw norv::GluckBadResource(where, "Animation targets not found",
                                     norv::FilesystemString(options.animation.c_str(), true));
    // Comes after the binding, because the time can only reach nodes that the channels are already
    // tied to.
    animation.set_time(seconds);
    std::fprintf(out, "animation \"%s\" at %g s of %g s\n", options.animation.c_str(), seconds,
                 animation.get_length());
}

} // namespace

norv::lib3d::node::Camera& find_camera(norv::lib3d::node::RootNode& root, const std::string& scene,
                                       const std::string& name)
{
    // Names are compared as exact text. The scene's name plays no part in the search and serves
    // only the error.
    for (norv::lib3d::node::Camera* camera : root.get_cameras()) {
        if (name_of(*camera) == name)
            return *camera;
    }
    throw norv::GluckBadResource(where, "Camera not found", norv::FilesystemString(scene.c_str(), true));
}

int scene_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    // The registries and the device list must exist before the scene is loaded and outlast its
    // nodes. The root is declared after them, so it is destroyed first.
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::node::EngineNodeTypes types;
    const norv::lib3d::node::FlatNodeTypes flat_types;
    const norv::lib3d::node::TextLibrary text_library;
    const norv::lib3d::node::TextNodeTypes text_types;
    const TutorialNodeTypes tutorial_types;
    const norv::lib3d::hard::Manager::Creator devices;
    norv::lib3d::node::RootNode root("root");
    Node& scene = *norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root,
                                                          norv::FilesystemString(options.scene.c_str(), true));
    // With --save, standard output is the scene file alone.
    std::FILE* report = options.save ? stderr : stdout;
    // Posing comes first, so that the tree, the drawing and the saved scene all show the same
    // pose.
    if (!options.animation.empty())
        pose(report, scene, options);
    print_tree(report, scene);
    // Cameras are looked up from the root, while the pose, the tree and the save work on the
    // loaded scene node.
    if (!options.camera.empty())
        render(report, find_camera(root, options.scene, options.camera));
    if (options.save)
        save(scene);
    std::fflush(stdout);
    return 0;
}

} // namespace quobble_tool
