/*
 * Achievements whose goal is reached over several levels. count_ holds the running level's share
 * and total_ what won levels have banked; a level that isn't won adds nothing lasting.
 */
#include "quobble/achievements/achievement_total_rules.h"

#include <algorithm>

#include "achievement_rule_reading.h"

void LevelTotalAchievement::OnLevelStart(Level&)
{
    count_ = 0;
}

void LevelTotalAchievement::OnLevelEnd(Level& level)
{
    if (!achievement_rules::IsWon(level))
        return;
    total_ += count_;
    count_ = 0;
}

void LevelTotalAchievement::Count(int added)
{
    count_ += added;
    // The running level counts before it is won: with a goal of 100 and 90 banked, the tenth in
    // this level unlocks.
    if (total_ + count_ >= goal_)
        Unlock();
}

void AchievementGlobalWarming::OnTurn(Level&, const TurnTracker& turns)
{
    const std::list<RemovedShapeEntry>& entries = turns.GetCurrent().removed_shapes;
    Count(static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const RemovedShapeEntry& entry) { return entry.frozen; })));
}

void AchievementLetemFly::OnMonsterDeath(const Level& level, float y)
{
    const norv::math::Rect<float>& world = level.GetParameters().field_rectangle;
    if (y > world.y + world.height)
        Count(1);
}
