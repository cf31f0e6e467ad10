/*
 * A starred monster that is either collected through Die or lost by dying uncollected. Die counts
 * it and sets collected_, which PrepareDeath and PlayDeathAnimation read: while it is unset, a
 * death brings the loss sound, the loss achievement and the usual animation.
 */
#include "quobble/play/born_shape.h"

#include <memory>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/play/level.h"
#include "quobble/play/turn_tracker.h"

BornShape::BornShape(physics::World* world, const norv::Atom& name, int colour_index)
    : Character(world, name, colour_index, true)
{
}

bool BornShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    if (!Character::CreateSceneNode(root))
        return false;
    AnimationPlayer::Instance().Add(
        GetPicture(), std::make_unique<KeyframeAnimation>(GetPicture(), norv::String("monsters/monster_born.anim")),
        norv::Atom("born"));
    return true;
}

void BornShape::Die(TurnTracker& turns)
{
    if (collected_)
        return;
    Level* level = Level::Current();
    LevelHud* hud = level != nullptr ? level->GetHud() : nullptr;
    const int goal = GetParameters().star_goal;
    const int count = hud != nullptr ? hud->GetCollectedMonsters() : 0;
    // With the goal reached or no enabled monsters bar, only the turn's record changes. With
    // star_goal 3, a count of 3 comes here and a count of 2 goes to the other branch; a goal of 0
    // never counts as reached.
    if ((goal != 0 && count >= goal) || hud == nullptr || !hud->IsMonstersBarEnabled()) {
        TurnRecord& record = turns.GetCurrent();
        ++record.monsters_collected;
        record.removed_shapes.push_back(MakeRemovedShapeEntry(*this));
    } else {
        turns.AddCollectedMonster(*this);
        hud->OnMonsterCollected(*this);
        level->GetAchievements().OnStarredCollected(*this);
    }
    // Marked in both cases: a monster the player collected is never lost.
    collected_ = true;
    // collected_ must be set by now, or PrepareDeath would take this for a loss and, on the night
    // background, end the game.
    DieNow();
}

bool BornShape::PrepareDeath()
{
    Level* level = Level::Current();
    if (!collected_ && level != nullptr) {
        level->PlayEffect(GameSound::MonsterDied);
        if (GetParameters().background == LevelParameters::NightBackground)
            level->GameOver(LevelEvents::EndCause::Monster);
        level->GetAchievements().OnStarredLost(*this);
    }
    return Character::PrepareDeath();
}

void BornShape::PlayDeathAnimation()
{
    if (!collected_)
        Character::PlayDeathAnimation();
}
