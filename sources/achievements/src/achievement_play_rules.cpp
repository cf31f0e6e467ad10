/*
 * Achievements that react to events during play: fish feeding, collected chains and time passing
 * between turns. Counters and lists are cleared at level start, so nothing carries over from the
 * level before.
 */
#include "quobble/achievements/achievement_play_rules.h"

#include <algorithm>

#include "quobble/play/shape.h"

namespace {

constexpr int FeedTheFishCount = 10;
constexpr int MonsterMafiaStarred = 3;
constexpr float CharmedTime = 20.0f;

} // namespace

void AchievementFeedTheFish::OnLevelStart(Level&)
{
    count_ = 0;
}

void AchievementFeedTheFish::OnFishFeeding()
{
    if (++count_ >= FeedTheFishCount)
        Unlock();
}

void AchievementHungryFish::OnLevelStart(Level&)
{
    Clear();
}

void AchievementHungryFish::OnFishNear(const Shape& monster)
{
    // Only the address is kept; OnStarredCollected compares it without reading the shape.
    near_.push_back(&monster);
}

void AchievementHungryFish::OnStarredCollected(const Shape& monster)
{
    if (std::find(near_.begin(), near_.end(), &monster) != near_.end())
        Unlock();
}

void AchievementMonsterMafia::OnChainCollected(const std::vector<Shape*>& chain)
{
    const auto starred =
        std::count_if(chain.begin(), chain.end(), [](const Shape* member) { return member->GetKind() == Shape::BornKind; });
    if (starred >= MonsterMafiaStarred)
        Unlock();
}

void AchievementCharmed::OnLevelStart(Level&)
{
    time_ = 0;
}

void AchievementCharmed::OnTurn(Level&, const TurnTracker&)
{
    time_ = 0;
}

void AchievementCharmed::OnUpdate(Level&, float dt)
{
    // Adds up until a turn zeroes it, so 20 has to be reached in one stretch: 12, a turn and
    // another 12 are not enough.
    time_ += dt;
    if (time_ >= CharmedTime)
        Unlock();
}
