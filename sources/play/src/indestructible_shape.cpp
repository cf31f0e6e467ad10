/*
 * Makes a block with a field picture and a small mass; the rest of its behaviour comes from Shape.
 */
#include "quobble/play/indestructible_shape.h"

#include "shape_pictures.h"

namespace {

constexpr float BlockMass = 0.1f;

} // namespace

IndestructibleShape::IndestructibleShape(physics::World* world, const norv::Atom& name) : Shape(world, name) {}

bool IndestructibleShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    MakeFieldPicture(*this, root, "data/shapes/indestructible");
    SetMass(BlockMass);
    return true;
}
