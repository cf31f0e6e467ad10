#pragma once
// The achievements about shapes that sink: a shape sinks when it dies at
// or below the water line. They take part only in levels above water whose
// water line starts above 0; the line is shared with the level, so a rising
// water counts as it is at each death.

#include "quobble/achievements/achievement_base.h"
#include "quobble/kit/ref_pointer.h"

class WaterAchievement : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    // Inactive for an underwater level or a water line at 0 or below;
    // otherwise holds the level's water line.
    void OnLevelStart(Level& level) override;

protected:
    bool Sinks(float y) const { return water_.get() != nullptr && y <= *water_; }

private:
    RefPointer<float> water_;
};

// The tenth starred monster lost under water in a level.
class AchievementMassDiving : public WaterAchievement {
public:
    using WaterAchievement::WaterAchievement;
    void OnLevelStart(Level& level) override;
    // A starred monster that dies uncollected at height y.
    void OnMonsterDied(float y);

private:
    int count_ = 0;
};

class AchievementOverboard : public WaterAchievement {
public:
    using WaterAchievement::WaterAchievement;
    // A starred monster that dies uncollected at height y, linked or not.
    void OnMonsterDied(float y, bool linked);
};

class AchievementRustyAnchor : public WaterAchievement {
public:
    using WaterAchievement::WaterAchievement;
    // A rock that dies at height y.
    void OnRockDied(float y);
};

// Three rocks sunk between two turn ends.
class AchievementScrapMetal : public WaterAchievement {
public:
    using WaterAchievement::WaterAchievement;
    void OnLevelStart(Level& level) override;
    void OnTurn(Level& level, const TurnTracker& turns) override;
    void OnRockDied(float y);

private:
    int count_ = 0;
};

// A Zen level played to the score without losing a starred monster under
// water.
class AchievementComeThroughUnscathed : public WaterAchievement {
public:
    using WaterAchievement::WaterAchievement;
    void OnLevelStart(Level& level) override;
    void OnTurn(Level& level, const TurnTracker& turns) override;
    void OnMonsterDied(float y);
};
