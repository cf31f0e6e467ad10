#pragma once
// The leaderboards: two columns of the best scores, Standard and Zen, the
// table's records with the local players' totals ranked in; back to the
// menu that was left.

#include "quobble/menus/menu_screen.h"

class LeaderboardsScreen : public MenuScreen {
public:
    LeaderboardsScreen();

    // Binds "ButtonBack" and makes the rows.
    void OnSetup() override;
    void OnUpdate(double seconds) override;
};
