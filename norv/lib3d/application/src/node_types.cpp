/*
 * Ties the registration of the node types to the lifetime of a NodeTypes object. Its constructor
 * walks one table and hands each type's name and creator to the node factory; its destructor walks
 * the same table backwards and withdraws them. A new node type therefore needs only its include
 * and a table row, and both directions follow.
 */
#include "norv/lib3d/application/node_types.h"

#include <iterator>

#include "norv/lib3d/node/animation2d.h"
#include "norv/lib3d/node/billboard.h"
#include "norv/lib3d/node/box.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/node/emitter.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/gradient.h"
#include "norv/lib3d/node/image.h"
#include "norv/lib3d/node/light.h"
#include "norv/lib3d/node/model_fixed.h"
#include "norv/lib3d/node/model_morph.h"
#include "norv/lib3d/node/model_skeleton.h"
#include "norv/lib3d/node/plane.h"
#include "norv/lib3d/node/plume2d.h"
#include "norv/lib3d/node/sphere.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/sprite_grouper.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/trace.h"

namespace norv::lib3d {

namespace {

// Pairs a node class with the function that makes it.
struct NodeType {
    // A function rather than an Atom, so the table holds only addresses and no Atom is needed
    // until NodeTypes calls it, whatever the order of static initialisation.
    const Atom& (*type)();
    node::NodeCreator creator;
};

// The registration order; scene files do not depend on it, but the factory's
// lifetime does: the last type removed takes the factory with it.
const NodeType node_types[] = {
    {&node::Billboard::type, &node::create_node<node::Billboard>},
    {&node::Box::type, &node::create_node<node::Box>},
    {&node::CameraParallel::type, &node::create_node<node::CameraParallel>},
    {&node::CameraPerspective::type, &node::create_node<node::CameraPerspective>},
    {&node::Image::type, &node::create_node<node::Image>},
    {&node::Sprite::type, &node::create_node<node::Sprite>},
    {&node::SpriteGrouper::type, &node::create_node<node::SpriteGrouper>},
    {&node::Light::type, &node::create_node<node::Light>},
    {&node::ModelFixed::type, &node::create_node<node::ModelFixed>},
    {&node::ModelMorph::type, &node::create_node<node::ModelMorph>},
    {&node::ModelSkeleton::type, &node::create_node<node::ModelSkeleton>},
    {&node::Node::type, &node::create_node<node::Node>},
    {&node::Plane::type, &node::create_node<node::Plane>},
    {&node::Sphere::type, &node::create_node<node::Sphere>},
    {&node::Emitter::type, &node::create_node<node::Emitter>},
    {&node::Text::type, &node::create_node<node::Text>},
    {&node::Animation2D::type, &node::create_node<node::Animation2D>},
    {&node::Plume2D::type, &node::create_node<node::Plume2D>},
    {&node::Gradient::type, &node::create_node<node::Gradient>},
    {&node::Trace::type, &node::create_node<node::Trace>},
};

} // namespace

NodeTypes::NodeTypes()
{
    for (const NodeType& type : node_types)
        node::register_creator(type.type(), type.creator);
}

NodeTypes::~NodeTypes()
{
    // Reverse order withdraws Trace first and Billboard last, so the first type registered is the
    // last of this table to leave the factory.
    for (auto type = std::rbegin(node_types); type != std::rend(node_types); ++type)
        node::unregister_creator(type->type());
}

} // namespace norv::lib3d
