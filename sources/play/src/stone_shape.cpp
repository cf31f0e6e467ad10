/*
 * Gives a numbered stone its picture and a mass of 0, refuses links from it to other stones, and
 * names its colour by its number.
 */
#include "quobble/play/stone_shape.h"

#include "shape_pictures.h"

namespace {

// Stones above this number are grey rocks of the landscape.
constexpr int LastGreenStone = 10;

} // namespace

StoneShape::StoneShape(physics::World* world, const norv::Atom& name, int number) : Shape(world, name), number_(number)
{
}

bool StoneShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    MakeFieldPicture(*this, root, norv::String::format("data/stones/stone%d", number_));
    SetMass(0);
    return true;
}

bool StoneShape::CanLinkWith(Shape& other)
{
    return Shape::CanLinkWith(other) && other.GetKind() != StoneKind;
}

norv::String StoneShape::GetColorName() const
{
    // Number 10 is still Green; 11 is the first Gray.
    return number_ <= LastGreenStone ? "Green" : "Gray";
}
