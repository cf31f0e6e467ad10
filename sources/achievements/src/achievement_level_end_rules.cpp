/*
 * Achievements judged once, when a level ends, from the state it ends in: time, remaining shapes,
 * monsters bar, score and profile. Several ask for a win before anything else. Only Nerd carries
 * something from one level to the next.
 */
#include "quobble/achievements/achievement_level_end_rules.h"

#include <algorithm>

#include "achievement_rule_reading.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/balance.h"

using namespace achievement_rules;

namespace {

// Seconds a quick win stays below.
constexpr float QuickWinTime = 60.0f;
constexpr int HomelessMonstersCount = 10;

bool IsQuickWin(const Level& level, int background)
{
    return level.GetParameters().background == background && IsWon(level) && level.GetLevelTime() < QuickWinTime;
}

} // namespace

void AchievementShortNight::OnLevelEnd(Level& level)
{
    if (IsQuickWin(level, LevelParameters::NightBackground))
        Unlock();
}

void AchievementQuickDiver::OnLevelEnd(Level& level)
{
    if (IsQuickWin(level, LevelParameters::UnderwaterBackground))
        Unlock();
}

void AchievementHomelessMonsters::OnLevelEnd(Level& level)
{
    const std::list<Shape*>& shapes = level.GetShapes();
    const auto starred =
        std::count_if(shapes.begin(), shapes.end(), [](const Shape* shape) { return shape->GetKind() == Shape::BornKind; });
    if (starred >= HomelessMonstersCount)
        Unlock();
}

void Achievement5050::OnLevelEnd(Level& level)
{
    if (!IsWon(level))
        return;
    const std::vector<int>& colours = BarColours(level);
    if (colours.size() < 2)
        return;
    // Counts blocks of equal neighbours. The bar 1 1 3 3 3 has two and unlocks, whatever the size
    // of each block; 1 3 1 has three and does not.
    int runs = 1;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        if (colours[i] != colours[i - 1])
            ++runs;
    }
    if (runs == 2)
        Unlock();
}

void AchievementEpicFail::OnLevelEnd(Level& level)
{
    const LevelHud* hud = level.GetHud();
    // Without a HUD the count is taken as zero, so the score alone decides.
    const int collected = hud != nullptr ? hud->GetCollectedMonsters() : 0;
    if (collected == 0 && level.GetScore() >= Balance::Instance().GetEpicfailScore())
        Unlock();
}

void AchievementZebra::OnLevelEnd(Level& level)
{
    if (!IsWon(level))
        return;
    const std::vector<int>& colours = BarColours(level);
    if (colours.size() < 2 || colours[0] == colours[1])
        return;
    // With the first two different, each later colour has to equal the one of the same parity. 2 4
    // 2 4 2 passes; 2 4 2 2 fails at i = 3, where 2 is compared with 4.
    for (std::size_t i = 2; i < colours.size(); ++i) {
        if (colours[i] != colours[i % 2])
            return;
    }
    Unlock();
}

void AchievementNerd::OnLevelEnd(Level& level)
{
    const LevelProfile* profile = level.GetProfile();
    if (profile == nullptr || !IsWon(level))
        return;
    // Compares this win with the last one remembered. Losses return earlier and leave the memory
    // alone, so a win on 7, a loss on 8 and a win on 7 in the same mode unlock it.
    if (profile->number == number_ && profile->mode == mode_) {
        Unlock();
        return;
    }
    number_ = profile->number;
    mode_ = profile->mode;
}
