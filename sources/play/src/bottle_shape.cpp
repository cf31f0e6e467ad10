/*
 * A yellow monster carrying a bottle sprite, which loops an animation advanced by the shape's own
 * steps. Collecting it through Die shows the bottle to the HUD's mana bar, if there is one, and
 * counts it in the turn either way.
 */
#include "quobble/play/bottle_shape.h"

#include "quobble/kit/shared_animations.h"
#include "quobble/play/level.h"
#include "quobble/play/turn_tracker.h"
#include "shape_pictures.h"

namespace {

// Bottles are always yellow monsters.
constexpr int BottleColour = 1;
// In front of the monster that carries it.
constexpr float BottleDepth = -0.2f;

} // namespace

BottleShape::BottleShape(physics::World* world, const norv::Atom& name) : Character(world, name, BottleColour) {}

BottleShape::~BottleShape()
{
    // The animation is bound to the sprite, so it goes first; both go before the base destructor
    // deletes the picture the sprite hangs from.
    bottle_animation_.reset();
    delete bottle_;
}

bool BottleShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    if (!Character::CreateSceneNode(root))
        return false;
    bottle_animation_ = SharedAnimations::Instance().Load("shapes/bottle.anim");
    norv::lib3d::node::Sprite* bottle = MakeSprite(GetShapeName(), GetPicture());
    bottle->set_texture(norv::FilesystemString("data/shapes/bottle", true), false);
    bottle->set_position({0.0f, 0.0f, BottleDepth});
    bottle_animation_->bind(*bottle, false);
    bottle_ = bottle;
    return true;
}

void BottleShape::OnStep(float dt)
{
    Character::OnStep(dt);
    // Null until CreateSceneNode has succeeded.
    if (bottle_animation_ != nullptr)
        bottle_animation_->advance_looped(dt);
}

void BottleShape::Die(TurnTracker& turns)
{
    Level* level = Level::Current();
    LevelHud* hud = level != nullptr ? level->GetHud() : nullptr;
    // The HUD gets the sprite while the shape still lives, so this must stay ahead of DieNow.
    if (hud != nullptr && hud->HasManaBar())
        hud->OnBottleCollected(bottle_);
    ++turns.GetCurrent().bottles_collected;
    DieNow();
}
