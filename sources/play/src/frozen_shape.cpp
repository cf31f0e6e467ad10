/*
 * Keeps a monster in layers of ice that hold it still; PrepareDeath takes off one layer a call
 * until a single one is left, and then lets the monster die.
 */
#include "quobble/play/frozen_shape.h"

#include <algorithm>

#include "quobble/play/level.h"
#include "shape_pictures.h"

namespace {

// Ice sits just in front of the monster.
constexpr float IceRaise = -0.2f;

} // namespace

FrozenShape::FrozenShape(physics::World* world, const norv::Atom& name, int colour_index, int layers)
    : Character(world, name, colour_index), layers_(layers)
{
}

FrozenShape::~FrozenShape()
{
    DeleteSprites(ice_);
}

bool FrozenShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    norv::lib3d::node::Node* layer = FindLayer(root, "FrozenLayer");
    // Comes before SetMass below, as the base class gives the monster a mass of its own.
    if (!Character::CreateSceneNode(root))
        return false;
    // One layer is drawn even when layers_ is 0 or less.
    ice_ = MakeSpriteStack(*this, layer, "data/shapes/ice_cube", std::max(layers_, 1),
                           GetPicture()->get_position().z + IceRaise, false);
    // Ice holds the monster where it is.
    SetMass(0);
    return true;
}

bool FrozenShape::CountsInChain() const
{
    return ice_.size() < 2;
}

bool FrozenShape::CanLinkWith(Shape& other)
{
    if (!Character::CanLinkWith(other))
        return false;
    const auto* monster = other.IsKind(CharacterKind) ? dynamic_cast<const Character*>(&other) : nullptr;
    return monster == nullptr || !monster->IsFrozen();
}

bool FrozenShape::PrepareDeath()
{
    Character::PrepareDeath();
    if (thaw_)
        DeleteSprites(ice_);
    // With three layers and no thaw_, the first two calls melt one each and return false, and the
    // third returns true.
    if (ice_.size() < 2)
        return true;
    delete ice_.front();
    ice_.erase(ice_.begin());
    if (Level* level = Level::Current())
        level->GetEvents().OnMelt(*this, GetIceLeft());
    return false;
}
