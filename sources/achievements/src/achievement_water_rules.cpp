/*
 * Achievements about shapes that die in the water. The shared level start either takes over the
 * level's water level or switches the achievement off; classes with a counter call it and then
 * reset their own count. The death hooks pass the shape's y to Sinks, and only a positive answer
 * has an effect.
 */
#include "quobble/achievements/achievement_water_rules.h"

#include "quobble/play/level.h"

namespace {

constexpr int MassDivingCount = 10;
constexpr int ScrapMetalCount = 3;
constexpr int UnscathedScore = 20000;

} // namespace

void WaterAchievement::OnLevelStart(Level& level)
{
    const LevelParameters& parameters = level.GetParameters();
    if (parameters.background == LevelParameters::UnderwaterBackground || *parameters.water_level <= 0) {
        SetActive(false);
        water_ = RefPointer<float>();
        return;
    }
    water_ = parameters.water_level;
}

void AchievementMassDiving::OnLevelStart(Level& level)
{
    WaterAchievement::OnLevelStart(level);
    count_ = 0;
}

void AchievementMassDiving::OnMonsterDied(float y)
{
    // Sinks is tested first, so other deaths leave the count alone and the tenth sunk monster
    // unlocks.
    if (Sinks(y) && ++count_ == MassDivingCount)
        Unlock();
}

void AchievementOverboard::OnMonsterDied(float y, bool linked)
{
    if (Sinks(y) && !linked)
        Unlock();
}

void AchievementRustyAnchor::OnRockDied(float y)
{
    if (Sinks(y))
        Unlock();
}

void AchievementScrapMetal::OnLevelStart(Level& level)
{
    WaterAchievement::OnLevelStart(level);
    count_ = 0;
}

void AchievementScrapMetal::OnTurn(Level&, const TurnTracker&)
{
    // Starting over at each turn means that the three rocks have to sink between two turns.
    count_ = 0;
}

void AchievementScrapMetal::OnRockDied(float y)
{
    if (Sinks(y) && ++count_ >= ScrapMetalCount)
        Unlock();
}

void AchievementComeThroughUnscathed::OnLevelStart(Level& level)
{
    const LevelProfile* profile = level.GetProfile();
    if (profile == nullptr || profile->mode != LevelProfile::Zen) {
        SetActive(false);
        return;
    }
    WaterAchievement::OnLevelStart(level);
}

void AchievementComeThroughUnscathed::OnTurn(Level& level, const TurnTracker&)
{
    if (level.GetScore() >= UnscathedScore)
        Unlock();
}

void AchievementComeThroughUnscathed::OnMonsterDied(float y)
{
    // One sunk monster ends the attempt: Dispatch skips an inactive achievement, so OnTurn no
    // longer sees the score. The next level start sets the flag afresh.
    if (Sinks(y))
        SetActive(false);
}
