#pragma once
// The achievements that add up over the levels won while the profile is
// loaded (the totals are never saved). A level's count joins the total when
// the level is won and starts again from 0, so no entry counts twice; a lost
// level adds nothing, but its count during play may reach the goal.

#include "quobble/achievements/achievement_base.h"

class LevelTotalAchievement : public AchievementBase {
public:
    LevelTotalAchievement(const norv::String& name, int goal) : AchievementBase(name), goal_(goal) {}
    void OnLevelStart(Level& level) override;
    void OnLevelEnd(Level& level) override;

protected:
    // Adds to the level's count; total and count at the goal unlock.
    void Count(int added);

private:
    int goal_;
    int total_ = 0;
    int count_ = 0;
};

// Ice broken in collected chains.
class AchievementGlobalWarming : public LevelTotalAchievement {
public:
    explicit AchievementGlobalWarming(const norv::String& name) : LevelTotalAchievement(name, 100) {}
    void OnTurn(Level& level, const TurnTracker& turns) override;
    int GetSaveCheck() const override { return 100; }
};

// Monsters, bubbles, bottles and ice that fly out over the top.
class AchievementLetemFly : public LevelTotalAchievement {
public:
    explicit AchievementLetemFly(const norv::String& name) : LevelTotalAchievement(name, 150) {}
    // A shape of the monster kinds dies at height y, collected or not.
    void OnMonsterDeath(const Level& level, float y);
    int GetSaveCheck() const override { return 200; }
};
