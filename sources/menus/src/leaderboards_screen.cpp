#include "quobble/menus/leaderboards_screen.h"

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/menus/leaderboard_rows.h"

LeaderboardsScreen::LeaderboardsScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

void LeaderboardsScreen::OnSetup()
{
    // The menu lies below in the history: the flow routes "Menu" back to it.
    BindButton("ButtonBack", [this] { GetScreenManager().ExitClearingHistory("Menu", false); }, true);
    MakeLeaderboardRows(*GetSite()->GetRootNode(), "LeaderboardsScreen::OnSetup");
}

void LeaderboardsScreen::OnUpdate(double) {}
