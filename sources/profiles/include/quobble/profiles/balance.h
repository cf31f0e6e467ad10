#pragma once
// The tuning values of "data/balance.xml": mana costs, score thresholds and
// the Zen mode's price. The file is optional.

#include "quobble/kit/game_singleton.h"

// Made on first use: defaults, then whatever the file gives; after a Reset
// the next Instance reads the file again.
class Balance : public GameSingleton<Balance> {
public:
    int GetManaPerMonsterTap() const { return mana_per_monster_tap_; }
    int GetManaPerMonsterTapInRedZone() const { return mana_per_monster_tap_in_red_zone_; }
    int GetManaPerFishTap() const { return mana_per_fish_tap_; }
    int GetMoneybagsScore() const { return moneybags_score_; }
    int GetEpicfailScore() const { return epicfail_score_; }
    int GetZenPrice() const { return zen_price_; }

private:
    friend class GameSingleton<Balance>;

    // A file that is missing or does not parse leaves every default; a value
    // that is not a finite number leaves its own, with a log line.
    Balance();

    int mana_per_monster_tap_ = 2;
    int mana_per_monster_tap_in_red_zone_ = 1;
    int mana_per_fish_tap_ = 5;
    int moneybags_score_ = 50000;
    int epicfail_score_ = 15000;
    int zen_price_ = 500000;
};
