#include "norv/lib3d/application/node_types.h"

#include <iterator>

#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/light.h"
#include "norv/lib3d/node/sprite.h"

namespace norv::lib3d {

namespace {

struct NodeType {
    const Atom& (*type)();
    node::NodeCreator creator;
};

// The registration order; scene files do not depend on it, but the factory's
// lifetime does: the last type removed takes the factory with it.
const NodeType node_types[] = {
    {&node::CameraParallel::type, &node::create_node<node::CameraParallel>},
    {&node::CameraPerspective::type, &node::create_node<node::CameraPerspective>},
    {&node::Sprite::type, &node::create_node<node::Sprite>},
    {&node::Light::type, &node::create_node<node::Light>},
    {&node::Node::type, &node::create_node<node::Node>},
};

} // namespace

NodeTypes::NodeTypes()
{
    for (const NodeType& type : node_types)
        node::register_creator(type.type(), type.creator);
}

NodeTypes::~NodeTypes()
{
    for (auto type = std::rbegin(node_types); type != std::rend(node_types); ++type)
        node::unregister_creator(type->type());
}

} // namespace norv::lib3d
