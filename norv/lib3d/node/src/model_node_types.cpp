/*
 * Makes the mesh node types known to the node factory for as long as a ModelNodeTypes object
 * lives. The constructor registers each row of one table and the destructor removes them in
 * reverse, so a new type needs only a new row.
 */
#include "norv/lib3d/node/model_node_types.h"

#include <iterator>

#include "norv/lib3d/node/box.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/model_fixed.h"
#include "norv/lib3d/node/model_morph.h"
#include "norv/lib3d/node/model_skeleton.h"
#include "norv/lib3d/node/sphere.h"

namespace norv::lib3d::node {
namespace {

struct MeshType {
    // A function and not the name itself, because the type names shown here are statics made on
    // the first call. The table thus does not depend on the order in which globals are
    // initialised.
    const Atom& (*type)();
    NodeCreator creator;
};

// In the engine's registration order.
const MeshType mesh_types[] = {
    {&Box::type, &create_node<Box>},
    {&ModelFixed::type, &create_node<ModelFixed>},
    {&ModelMorph::type, &create_node<ModelMorph>},
    {&ModelSkeleton::type, &create_node<ModelSkeleton>},
    {&Sphere::type, &create_node<Sphere>},
};

} // namespace

ModelNodeTypes::ModelNodeTypes()
{
    for (const MeshType& type : mesh_types)
        register_creator(type.type(), type.creator);
}

ModelNodeTypes::~ModelNodeTypes()
{
    for (auto type = std::rbegin(mesh_types); type != std::rend(mesh_types); ++type)
        unregister_creator(type->type());
}

} // namespace norv::lib3d::node
