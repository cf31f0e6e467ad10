/*
 * Gives a light grey field shape its picture, reports its death to the level's achievements, and
 * chooses between a merging and a plain death animation.
 */
#include "quobble/play/rock_shape.h"

#include "merge_death.h"
#include "quobble/play/level.h"
#include "shape_pictures.h"

namespace {

constexpr float RockMass = 0.1f;

} // namespace

RockShape::RockShape(physics::World* world, const norv::Atom& name) : Shape(world, name) {}

bool RockShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    MakeFieldPicture(*this, root, "data/shapes/gray");
    SetMass(RockMass);
    return true;
}

bool RockShape::PrepareDeath()
{
    if (Level* level = Level::Current())
        level->GetAchievements().OnRockDeath(*this);
    return Shape::PrepareDeath();
}

void RockShape::PlayDeathAnimation()
{
    // Shape::Eat sets the target before it plays the death, so an eaten rock merges.
    if (GetMergeTarget() != nullptr)
        PlayMergeDeath(*this, 0.0f);
    else
        PlayPlainDeath();
}
