/*
 * Registers the flat node types, such as images, sprites and emitters, with the shared factory
 * table for the lifetime of a FlatNodeTypes object. While it exists create_by_type() can build
 * them by name. Destroying it takes them out again.
 */
#include "norv/lib3d/node/flat_node_types.h"

#include <iterator>

#include "norv/lib3d/node/animation2d.h"
#include "norv/lib3d/node/billboard.h"
#include "norv/lib3d/node/emitter.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/gradient.h"
#include "norv/lib3d/node/image.h"
#include "norv/lib3d/node/plane.h"
#include "norv/lib3d/node/plume2d.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/sprite_grouper.h"
#include "norv/lib3d/node/trace.h"

namespace norv::lib3d::node {

namespace {

// Pairs a type's name function with its creator. The name is fetched at registration, not while
// the table is initialised.
struct FlatType {
    const Atom& (*type)();
    NodeCreator creator;
};

const FlatType flat_types[] = {
    {&Animation2D::type, &create_node<Animation2D>},
    {&Billboard::type, &create_node<Billboard>},
    {&Image::type, &create_node<Image>},
    {&Plane::type, &create_node<Plane>},
    {&Plume2D::type, &create_node<Plume2D>},
    {&Sprite::type, &create_node<Sprite>},
    {&SpriteGrouper::type, &create_node<SpriteGrouper>},
    {&Trace::type, &create_node<Trace>},
    {&Emitter::type, &create_node<Emitter>},
    {&Gradient::type, &create_node<Gradient>},
};

} // namespace

FlatNodeTypes::FlatNodeTypes()
{
    for (const FlatType& type : flat_types)
        register_creator(type.type(), type.creator);
}

FlatNodeTypes::~FlatNodeTypes()
{
    // Goes backwards, undoing the registrations in reverse. If these were the last types left, the
    // factory frees its map.
    for (auto type = std::rbegin(flat_types); type != std::rend(flat_types); ++type)
        unregister_creator(type->type());
}

} // namespace norv::lib3d::node
