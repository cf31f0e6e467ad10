#include "norv/lib3d/node/flat_node_types.h"

#include <iterator>

#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/sprite.h"

namespace norv::lib3d::node {

namespace {

struct FlatType {
    const Atom& (*type)();
    NodeCreator creator;
};

const FlatType flat_types[] = {
    {&Sprite::type, &create_node<Sprite>},
};

} // namespace

FlatNodeTypes::FlatNodeTypes()
{
    for (const FlatType& type : flat_types)
        register_creator(type.type(), type.creator);
}

FlatNodeTypes::~FlatNodeTypes()
{
    for (auto type = std::rbegin(flat_types); type != std::rend(flat_types); ++type)
        unregister_creator(type->type());
}

} // namespace norv::lib3d::node
