// A physics world as the level loads it, bound to its scene, stepped and
// picked at.

#include "physics_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "norv/animate/soul.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "physics/box.h"
#include "physics/circle.h"
#include "physics/joint.h"
#include "physics/world.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::physics_command";

// The defaults run one second: 60 steps of 1/60 s. The point has a meaning only when pick is set.
struct Options {
    std::string world;
    std::string scene;
    int steps = 60;
    double dt = 1.0 / 60;
    bool pick = false;
    norv::math::Vector2<float> point;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: physics WORLD [--scene SCENE] [--steps N] [--dt SECONDS] [--pick X,Y]");
}

// The type of the target selects the conversion. Text that does not convert ends in usage, which
// throws, so a caller never goes on with a half-read option.
template <class T>
void read(const std::string& text, T* target)
{
    if (!norv::converter::convert(norv::String(text.c_str()), target))
        usage();
}

Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that comes last has no value. It then matches none of the option branches, and
        // its leading "--" keeps it from being taken as the world, so it ends in usage.
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--scene" && has_value)
            options.scene = arguments[++i];
        else if (argument == "--steps" && has_value)
            read(arguments[++i], &options.steps);
        else if (argument == "--dt" && has_value)
            read(arguments[++i], &options.dt);
        else if (argument == "--pick" && has_value) {
            // Both coordinates are in one argument, joined by a comma, and are converted together.
            read(arguments[++i], &options.point);
            options.pick = true;
        } else if (options.world.empty() && !argument.starts_with("--"))
            options.world = argument;
        else
            usage();
    }
    // Zero steps are allowed and show the world as it was loaded.
    if (options.world.empty() || options.steps < 0)
        usage();
    return options;
}

// The copy gives printf a zero-terminated string. Used inside a call, the temporary lives until
// the whole printf statement is done.
std::string text(const norv::Atom& atom)
{
    const norv::String& name = atom.get_name();
    return {name.begin(), name.end()};
}

// Circle and Box are looked for by their dynamic type; a node that is neither is shown as "Node".
const char* kind(physics::Node& node)
{
    if (dynamic_cast<physics::Circle*>(&node) != nullptr)
        return "Circle";
    if (dynamic_cast<physics::Box*>(&node) != nullptr)
        return "Box";
    return "Node";
}

const char* body_type(const b2Body& body)
{
    switch (body.GetType()) {
    case b2_staticBody:
        return "static";
    case b2_kinematicBody:
        return "kinematic";
    // Box2D's remaining type is the dynamic body.
    default:
        return "dynamic";
    }
}

void print_scene_node(physics::Node& node)
{
    norv::lib3d::node::Node* scene_node = node.GetSceneNode();
    // Nothing is added to the line for a body that has no scene node.
    if (scene_node == nullptr)
        return;
    const norv::math::Vector3<float> at = scene_node->get_world_position();
    std::printf(" scene \"%s\" (%g %g %g)", text(scene_node->get_name()).c_str(), at.x, at.y, at.z);
}

void print_body(physics::World& world, physics::Node& node)
{
    std::printf("%s \"%s\"", kind(node), text(node.GetName()).c_str());
    // A node without a body still gets its line, with its kind, its name and its scene node if it
    // has one.
    if (const b2Body* body = node.GetBody()) {
        // Box2D works in metres, and the factor turns its position into the world's pixels: at 32
        // pixels in a metre, (2, 3) is shown as (64, 96). The angle stays in radians.
        const b2Vec2 at = world.GetPixelsInMeter() * body->GetPosition();
        std::printf(" %s (%.1f %.1f) angle %.3f %s", body_type(*body), at.x, at.y, body->GetAngle(),
                    body->IsAwake() ? "awake" : "sleeping");
    }
    print_scene_node(node);
    std::printf("\n");
}

// The point is handed to PickNode as it was typed. A miss is a normal result and prints "nothing".
void print_pick(physics::World& world, const norv::math::Vector2<float>& point)
{
    std::printf("pick (%g %g):", point.x, point.y);
    physics::Node* node = world.PickNode(point);
    if (node == nullptr)
        std::printf(" nothing");
    else
        std::printf(" %s \"%s\"", kind(*node), text(node->GetName()).c_str());
    if (node != nullptr)
        print_scene_node(*node);
    std::printf("\n");
}

} // namespace

int physics_command(const Arguments& arguments)
{
    // The arguments are checked before anything is loaded, so a mistyped command fails at once.
    const Options options = read_options(arguments);
    // Nothing names souls or types again, but they must stay as locals. Locals are destroyed in
    // reverse order, so the world goes first, then the root its nodes were given, and these two
    // last.
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::node::EngineNodeTypes types;
    norv::lib3d::node::RootNode root("root");
    const std::unique_ptr<physics::World> world =
        physics::World::CreateFromResource(norv::FilesystemString(options.world.c_str(), true));
    if (!options.scene.empty()) {
        // The scene is loaded under root before the physics nodes receive it. Without --scene the
        // nodes are never given a root.
        norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root,
                                                norv::FilesystemString(options.scene.c_str(), true));
        for (physics::Node* node : world->GetNodes())
            node->SetRootNode(&root);
    }
    const norv::math::Vector2<float> gravity = world->GetGravity();
    std::printf("world \"%s\" gravity (%g %g) %g pixels in a metre, iterations %d %d, %zu bodies, %zu joints\n",
                options.world.c_str(), gravity.x, gravity.y, world->GetPixelsInMeter(),
                world->GetVelocityIterations(), world->GetPositionIterations(), world->GetNodes().size(),
                world->GetJoints().size());
    // Each step has the same length, so the time simulated is steps times dt: 120 steps of 0.5 s
    // make 60 s.
    for (int i = 0; i < options.steps; ++i)
        world->Step(options.dt);
    std::printf("after %d steps of %g s\n", options.steps, options.dt);
    for (physics::Node* node : world->GetNodes())
        print_body(*world, *node);
    // Picking comes after the steps, so the point is tested against where the bodies ended up, as
    // listed above it.
    if (options.pick)
        print_pick(*world, options.point);
    std::fflush(stdout);
    return 0;
}

} // namespace quobble_tool
