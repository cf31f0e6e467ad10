#pragma once
// The achievements decided when a level ends, won or lost.

#include "quobble/achievements/achievement_base.h"
#include "quobble/profiles/level_profile.h"

class AchievementShortNight : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

class AchievementQuickDiver : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

class AchievementHomelessMonsters : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

class Achievement5050 : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

class AchievementEpicFail : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

// A bar of fewer than two colours never alternates.
class AchievementZebra : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;
};

// Two wins of one level in a row; losses between them do not break it. The
// level remembered lasts while the profile is loaded.
class AchievementNerd : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelEnd(Level& level) override;

private:
    int number_ = -1;
    int mode_ = LevelProfile::Standard;
};
