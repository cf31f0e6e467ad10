/*
 * Takes the HUD's place for a level: it reports when mana enters or leaves the danger zone and
 * keeps the collected colours, up to the star goal.
 */
#include "quobble/level_hud_stand_in.h"

#include "quobble/level.h"
#include "quobble/shape.h"

LevelHudStandIn::LevelHudStandIn(Level& level, int star_goal, bool has_mana)
    : level_(level), star_goal_(star_goal), has_mana_(has_mana)
{
}

void LevelHudStandIn::OnManaChanged(float mana)
{
    // Only crossings of the zone's edge are news to the level.
    const bool danger = mana <= DangerMana;
    if (danger == danger_)
        return;
    // Stored before the level is told, so a mana change made during that call is compared with the
    // new state.
    danger_ = danger;
    if (danger)
        level_.OnManaDanger();
    else
        level_.OnManaNotDanger();
}

void LevelHudStandIn::OnMonsterCollected(Shape& monster)
{
    if (static_cast<int>(colours_.size()) < star_goal_)
        colours_.push_back(monster.GetColourIndex());
}
