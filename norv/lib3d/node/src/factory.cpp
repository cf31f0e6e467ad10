/*
 * Maps type names to functions that create nodes, and loads scenes into nodes. Registration fills
 * one shared table that create_by_type() looks up, so a type must be registered before it can be
 * created by name. EngineNodeTypes registers the basic types for as long as it lives. The two
 * loading functions differ in how they fail: create_from_resource() throws, while
 * load_scene_into() mostly returns false.
 */
#include "norv/lib3d/node/factory.h"

#include <iterator>
#include <map>
#include <memory>

#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/node/light.h"
#include "norv/lib3d/node/node.h"
#include "norv/xml/root.h"
#include "scene_file.h"

namespace norv::lib3d::node {

namespace {

using Creators = std::map<Atom, NodeCreator>;

// Null while nothing is registered. The first registration allocates the map and removing the last
// entry frees it.
Creators* creators = nullptr;

// Holds the address of type() instead of an Atom, so no Atom has to exist while this table is
// initialised.
struct EngineType {
    const Atom& (*type)();
    NodeCreator creator;
};

// In the engine's registration order.
const EngineType engine_types[] = {
    {&CameraParallel::type, &create_node<CameraParallel>},
    {&CameraPerspective::type, &create_node<CameraPerspective>},
    {&Light::type, &create_node<Light>},
    {&Node::type, &create_node<Node>},
};

} // namespace

// Registering a type again replaces its creator. Nothing is counted, so a single
// unregister_creator() removes the type.
void register_creator(const Atom& type, NodeCreator creator)
{
    if (creators == nullptr)
        creators = new Creators;
    (*creators)[type] = creator;
}

void unregister_creator(const Atom& type)
{
    if (creators == nullptr)
        return;
    creators->erase(type);
    if (creators->empty()) {
        delete creators;
        creators = nullptr;
    }
}

// Returns null for an unknown type as well as for an empty registry, so callers must check the
// result.
Node* create_by_type(Node* parent, const Atom& type, const Atom& name)
{
    if (creators == nullptr)
        return nullptr;
    const auto found = creators->find(type);
    return found != creators->end() ? found->second(parent, name) : nullptr;
}

Node* create_from_resource(const Atom& name, Node* parent, const FilesystemString& resource)
{
    // Leaves the parent again when the load fails.
    std::unique_ptr<Node> node(new Node(name, parent));
    bool loaded = false;
    try {
        loaded = load_scene(resource, *node);
    } catch (const SceneFailure&) {
        throw;
    } catch (const Gluck& failure) {
        // Malformed XML and failures inside, reported as this load's failure.
        log_wrapped(failure);
    }
    if (!loaded)
        throw GluckBadResource("norv::lib3d::node::create_from_resource", "error parsing resource", resource);
    // Gives up the guard, so the loaded node survives this function.
    return node.release();
}

// Expects a "Scene" root element and fills a node the caller already has. A SceneFailure still
// gets through as an exception.
bool load_scene_into(Node& node, const FilesystemString& resource)
{
    xml::Root root(node, "Scene");
    try {
        return load_scene(resource, root);
    } catch (const SceneFailure&) {
        throw;
    } catch (const Gluck& failure) {
        log_wrapped(failure);
        return false;
    }
}

// One open level keeps the budget from starting afresh for each scene.
SceneLoad::SceneLoad()
    : level_(std::make_unique<SceneLevel>("norv::lib3d::node::SceneLoad", SceneLevel::Kind::merge))
{
}

// Defined here because the unique_ptr needs the complete SceneLevel type to delete it.
SceneLoad::~SceneLoad() = default;

EngineNodeTypes::EngineNodeTypes()
{
    for (const EngineType& type : engine_types)
        register_creator(type.type(), type.creator);
}

EngineNodeTypes::~EngineNodeTypes()
{
    for (auto type = std::rbegin(engine_types); type != std::rend(engine_types); ++type)
        unregister_creator(type->type());
}

} // namespace norv::lib3d::node
