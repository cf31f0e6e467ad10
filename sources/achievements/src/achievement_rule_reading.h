#pragma once
// What the achievement rules read of a level: the finish test, the
// monsters bar's colours and the turns' combo.

#include <vector>

#include "quobble/play/level.h"
#include "quobble/play/level_hud.h"
#include "quobble/play/turn_tracker.h"

namespace achievement_rules {

// Colour indices of the starred monsters.
constexpr int ColourCount = 5;

inline bool IsColour(int colour)
{
    return colour >= 0 && colour < ColourCount;
}

// The finish test: a star goal, and the bar holds at least that many.
inline bool IsWon(const Level& level)
{
    return level.IsStarGoalReached();
}

// The monsters bar's colours in collection order; none without a HUD.
inline const std::vector<int>& BarColours(const Level& level)
{
    static const std::vector<int> none;
    const LevelHud* hud = level.GetHud();
    return hud != nullptr ? hud->GetCollectedColours() : none;
}

// The current turn collected a starred monster and its combo is 5 or more.
inline bool HasComboOfFive(const TurnTracker& turns)
{
    return turns.GetCurrent().monsters_collected > 0 && turns.CurrentCombo() >= 5;
}

} // namespace achievement_rules
