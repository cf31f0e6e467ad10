/*
 * Keeps the state a HUD would show without using the scene node it is offered. It tells the level
 * when mana enters or leaves the danger zone, and remembers the colours of collected monsters.
 */
#include "quobble/play/level_hud_stand_in.h"

#include "quobble/play/level.h"
#include "quobble/play/level_parameters.h"
#include "quobble/play/shape.h"

LevelHudStandIn::LevelHudStandIn(Level& level, int star_goal, bool has_mana)
    : level_(level), star_goal_(star_goal), has_mana_(has_mana)
{
}

std::unique_ptr<LevelHud> LevelHudStandIn::Make(Level& level, norv::lib3d::node::Node*,
                                                const LevelParameters& parameters)
{
    return std::make_unique<LevelHudStandIn>(level, parameters.star_goal, parameters.level_energy > 0);
}

void LevelHudStandIn::OnManaChanged(float mana)
{
    // Only crossings of the zone's edge are news to the level.
    const bool danger = mana <= DangerMana;
    if (danger == danger_)
        return;
    danger_ = danger;
    if (danger)
        level_.OnManaDanger();
    else
        level_.OnManaNotDanger();
}

void LevelHudStandIn::OnMonsterCollected(Shape& monster)
{
    // Stops at the goal: with a goal of 3 the fourth colour is dropped, with 0 none is kept.
    if (static_cast<int>(colours_.size()) < star_goal_)
        colours_.push_back(monster.GetColourIndex());
}
