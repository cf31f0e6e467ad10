/*
 * Passes what happens in a level on to the achievements of the current player. Whole-level events
 * (start, step, turn, end) go to the current AchievementCollection and are dropped when there is
 * none. Single events go straight to the achievement they concern, which Open finds by its type.
 * Nothing is stored here between calls.
 */
#include "quobble/achievements/player_achievements.h"

#include "quobble/achievements/achievement_collection.h"
#include "quobble/achievements/achievement_play_rules.h"
#include "quobble/achievements/achievement_total_rules.h"
#include "quobble/achievements/achievement_water_rules.h"
#include "quobble/play/level.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/shape.h"

namespace {

// The current player's achievement of class T when it can still be earned
// in this level, else null.
template <class T>
T* Open()
{
    // The null test has to come first, as the other two call through the pointer. An achievement
    // that is already achieved is refused too, so it is sent no further events.
    T* achievement = AchievementCollection::Get<T>();
    return achievement != nullptr && !achievement->IsAchieved() && achievement->IsActive() ? achievement : nullptr;
}

float Height(const Shape& shape)
{
    return shape.GetPixelPosition().y;
}

} // namespace

void PlayerAchievements::SetViewParent(norv::lib3d::node::Node* parent)
{
    if (AchievementCollection* collection = AchievementCollection::Current())
        collection->SetViewParent(parent);
}

void PlayerAchievements::OnLevelStart(Level& level)
{
    if (AchievementCollection* collection = AchievementCollection::Current())
        collection->OnLevelStart(level);
}

void PlayerAchievements::OnUpdate(Level& level, float dt)
{
    if (AchievementCollection* collection = AchievementCollection::Current())
        collection->OnUpdate(level, dt);
}

void PlayerAchievements::OnTurn(Level& level, TurnTracker& turns)
{
    if (AchievementCollection* collection = AchievementCollection::Current())
        collection->OnTurn(level, turns);
}

void PlayerAchievements::OnLevelEnd(Level& level)
{
    if (AchievementCollection* collection = AchievementCollection::Current())
        collection->OnLevelEnd(level);
}

void PlayerAchievements::OnFrameStart()
{
    // Emptied whatever the marks: a sighting never outlives its frame.
    if (auto* hungry = AchievementCollection::Get<AchievementHungryFish>())
        hungry->Clear();
}

void PlayerAchievements::OnChainCollected(const std::vector<Shape*>& chain)
{
    if (auto* mafia = Open<AchievementMonsterMafia>())
        mafia->OnChainCollected(chain);
}

void PlayerAchievements::OnMonsterDeath(Shape& shape)
{
    // The rule takes the level by reference, so a death with no current level is dropped.
    Level* level = Level::Current();
    if (auto* flying = Open<AchievementLetemFly>(); flying != nullptr && level != nullptr)
        flying->OnMonsterDeath(*level, Height(shape));
}

void PlayerAchievements::OnStarredCollected(Shape& monster)
{
    if (auto* hungry = Open<AchievementHungryFish>())
        hungry->OnStarredCollected(monster);
}

// One lost monster is offered to three achievements, each looked up by itself: one that is closed
// does not keep the event from the others.
void PlayerAchievements::OnStarredLost(Shape& monster)
{
    const float y = Height(monster);
    if (auto* overboard = Open<AchievementOverboard>()) {
        // The monster's links must still be in place when this runs, because the rule is told
        // whether it had neighbours at its death. With no links manager it counts as having none.
        const LinksManager* links = LinksManager::Current();
        overboard->OnMonsterDied(y, links != nullptr && !links->GetNeighbours(&monster).empty());
    }
    if (auto* diving = Open<AchievementMassDiving>())
        diving->OnMonsterDied(y);
    if (auto* unscathed = Open<AchievementComeThroughUnscathed>())
        unscathed->OnMonsterDied(y);
}

// Works as OnStarredLost does: both achievements get the same height, and either may be closed
// without affecting the other.
void PlayerAchievements::OnRockDeath(Shape& rock)
{
    const float y = Height(rock);
    if (auto* anchor = Open<AchievementRustyAnchor>())
        anchor->OnRockDied(y);
    if (auto* scrap = Open<AchievementScrapMetal>())
        scrap->OnRockDied(y);
}

// The shape is not used; only the fact that a feeding took place is passed on.
void PlayerAchievements::OnFishFeeding(Shape&)
{
    if (auto* feed = Open<AchievementFeedTheFish>())
        feed->OnFishFeeding();
}

void PlayerAchievements::OnFishNear(Shape& monster)
{
    if (auto* hungry = Open<AchievementHungryFish>())
        hungry->OnFishNear(monster);
}

void PlayerAchievements::OnCaviar()
{
    // There is no count to keep: one caviar unlocks it, and once it is marked achieved Open
    // answers null.
    if (auto* caviar = Open<AchievementCaviar>())
        caviar->Unlock();
}
