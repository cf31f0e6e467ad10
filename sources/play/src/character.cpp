/*
 * Gives a coloured monster its picture, its looped animation and its way of dying. The animation
 * doubles as the chain signal: it runs while the monster's chain is long enough to collect and
 * stands still otherwise. Link changes arrive through OnLinksChanged, which brings the whole chain
 * up to date at once. Death goes from Die through DieNow, where PrepareDeath may refuse it, to an
 * animation and the dying_ flag; the level deletes the shape later.
 */
#include "quobble/play/character.h"

#include "merge_death.h"
#include "quobble/kit/shared_animations.h"
#include "quobble/play/level.h"
#include "quobble/play/turn_tracker.h"
#include "shape_pictures.h"

namespace {

constexpr float MonsterMass = 0.1f;
// The starred monster sits just above the plain ones.
constexpr float MonsterLookDepth = 9.5f;
// Creature animations are authored in milliseconds.
constexpr float ReadySpeed = 1000.0f;
// A merging monster passes above what it merges into.
constexpr float MergeRaise = 0.5f;

// Both tables are indexed by the same colour number and must keep one order; the lower-case words
// also go into animation and atlas file names.
const char* const ColourNames[Character::ColourCount] = {"Red", "Yellow", "Blue", "Purple", "Orange"};
const char* const ColourWords[Character::ColourCount] = {"red", "yellow", "blue", "purple", "orange"};

bool known_colour(int colour_index)
{
    return colour_index >= 0 && colour_index < Character::ColourCount;
}

} // namespace

Character::Character(physics::World* world, const norv::Atom& name, int colour_index)
    : Character(world, name, colour_index, false)
{
}

Character::Character(physics::World* world, const norv::Atom& name, int colour_index, bool monster_look)
    : Shape(world, name), colour_index_(colour_index), monster_look_(monster_look)
{
}

Character::~Character() = default;

norv::String Character::ColourName(int colour_index)
{
    return known_colour(colour_index) ? norv::String(ColourNames[colour_index]) : norv::String();
}

norv::String Character::ColourWord(int colour_index)
{
    return known_colour(colour_index) ? norv::String(ColourWords[colour_index]) : norv::String();
}

bool Character::CreateSceneNode(norv::lib3d::node::Node* root)
{
    // Refused before anything is made, so an unknown colour leaves no picture and no animation.
    if (!known_colour(colour_index_))
        return false;
    const norv::String word = ColourWord(colour_index_);
    // The bonus colour has an atlas of its own and sits above the layer.
    const bool shared_atlas = !monster_look_ && colour_index_ != BonusColour;
    norv::lib3d::node::Node* parent = shared_atlas ? FindLayer(root, "CharactersLayer") : root;
    std::unique_ptr<norv::animate::Animation> animation = SharedAnimations::Instance().Load(
        monster_look_ ? norv::String("monsters/monster.anim") : "monsters/normal_" + word + ".anim");

    norv::lib3d::node::Sprite* picture = MakeSprite(GetShapeName(), parent);
    // A starred monster of colour 0 takes monster_red.atlas, but its animation is monster.anim
    // whatever the colour.
    const norv::String atlas = shared_atlas ? norv::String("data/monsters/normal_bpry.atlas")
                                            : "data/monsters/" + norv::String(monster_look_ ? "monster" : "normal") +
                                                  "_" + word + ".atlas";
    picture->set_atlas_frame(norv::FilesystemString(atlas, true), 0);
    creature_animation_ = std::move(animation);
    creature_animation_->bind(*picture, false);
    const norv::math::Vector2<float>& at = GetPixelPosition();
    picture->set_position({at.x, at.y, monster_look_ ? MonsterLookDepth : PictureDepth});
    picture->set_ignore_parent(true);
    Attach(picture, false);
    // Needs the animation in place, and stops it: a new monster stands still until a link change
    // finds its chain long enough.
    SetGroupReady(false);
    SetMass(MonsterMass);
    return true;
}

void Character::OnStep(float dt)
{
    // A stopped animation inside its period would only show again the frame
    // it shows: nothing else sets a creature's frame.
    const norv::animate::Animation* animation = creature_animation_.get();
    if (animation != nullptr && (animation->get_speed() != 0 || !(animation->get_time() < animation->get_length())))
        creature_animation_->advance_looped(dt);
    Shape::OnStep(dt);
}

void Character::OnLinksChanged()
{
    const std::vector<Shape*> chain = GetChain();
    const int length = static_cast<int>(chain.size());
    const int minimum = GetParameters().minimum_chain_length;
    // Set here as well as in the loop, so the values hold even if the chain does not list this
    // monster. With a minimum of 3, a chain of 2 stands still and a third member starts all three.
    chain_length_ = length;
    SetGroupReady(length >= minimum);
    for (Shape* shape : chain) {
        // Every member answers kind 0, which only monsters do.
        auto* member = static_cast<Character*>(shape);
        member->chain_length_ = length;
        member->SetGroupReady(member->chain_length_ >= minimum);
    }
}

bool Character::PrepareDeath()
{
    if (Level* level = Level::Current())
        level->GetAchievements().OnMonsterDeath(*this);
    return Shape::PrepareDeath();
}

void Character::PlayDeathAnimation()
{
    if (GetMergeTarget() != nullptr)
        PlayMergeDeath(MergeRaise);
    else
        PlayPlainDeath();
}

void Character::SetGroupReady(bool ready)
{
    if (creature_animation_ != nullptr)
        creature_animation_->set_speed(ready ? ReadySpeed : 0.0f);
}

void Character::Die(TurnTracker& turns)
{
    // The entry is made before DieNow, while the monster is still as it was, and it stays in the
    // turn even when PrepareDeath refuses.
    turns.GetCurrent().removed_shapes.push_back(MakeRemovedShapeEntry(*this));
    DieNow();
}

void Character::DieNow()
{
    if (dying_ || !PrepareDeath())
        return;
    PlayDeathAnimation();
    // Set before the event, so a listener that calls DieNow again is turned away at the top.
    dying_ = true;
    if (Level* level = Level::Current())
        level->GetEvents().OnDeath(*this, LevelEvents::DeathCause::Collected);
}

// The member hides the free function of the same name, so the leading :: is needed to reach it.
void Character::PlayMergeDeath(float extra_depth)
{
    ::PlayMergeDeath(*this, extra_depth);
}
