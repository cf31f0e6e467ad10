#pragma once
// The achievements the play itself tells: the fish, collected chains and
// the time between turns.

#include <vector>

#include "quobble/achievements/achievement_base.h"

class Shape;

// Counts every frame in which a fish has a starred monster within its
// reach, so one eaten monster may count more than once.
class AchievementFeedTheFish : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelStart(Level& level) override;
    void OnFishFeeding();

private:
    int count_ = 0;
};

// A starred monster collected in the frame in which a fish saw it near.
class AchievementHungryFish : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelStart(Level& level) override;
    // A frame starts: last frame's sightings are over.
    void Clear() { near_.clear(); }
    void OnFishNear(const Shape& monster);
    void OnStarredCollected(const Shape& monster);

private:
    // Compared by address only: a sighting lasts one frame.
    std::vector<const Shape*> near_;
};

class AchievementMonsterMafia : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    // A chain about to be collected.
    void OnChainCollected(const std::vector<Shape*>& chain);
};

// Unlocked by the underwater level's own chain test.
class AchievementCaviar : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
};

// Twenty seconds without finishing a turn.
class AchievementCharmed : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelStart(Level& level) override;
    void OnTurn(Level& level, const TurnTracker& turns) override;
    void OnUpdate(Level& level, float dt) override;

private:
    float time_ = 0;
};
