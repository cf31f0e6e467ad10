/*
 * Ties each screen name to a function that builds the backend for it, so that the factory can make
 * a screen from its name alone. Nothing is built here: a creator makes a new backend on each call
 * and hands over its ownership. A further screen needs its header above and one more registration,
 * under the name it will be asked for by.
 */
#include "quobble/screen_backends.h"

#include <memory>

#include "game/screen_backend.h"
#include "quobble/achievements_screen.h"
#include "quobble/credits_screen.h"
#include "quobble/game_complete_screen.h"
#include "quobble/game_screen.h"
#include "quobble/leaderboards_screen.h"
#include "quobble/level_select_screen.h"
#include "quobble/like_screen.h"
#include "quobble/loading_screen.h"
#include "quobble/main_menu_screen.h"
#include "quobble/splash_screen.h"
#include "quobble/store_screen.h"

void RegisterScreenBackends(game::ScreenBackendFactory& factory, QuobbleApplication& application)
{
    factory.RegisterBackendCreator("SplashScreen", [] { return std::make_unique<SplashScreen>(); });
    // The one creator that captures anything: it holds the application by reference, so the
    // application must outlive the factory's use of this creator.
    factory.RegisterBackendCreator("MainMenuScreen",
                                   [&application] { return std::make_unique<MainMenuScreen>(application); });
    factory.RegisterBackendCreator("StoreScreen", [] { return std::make_unique<StoreScreen>(); });
    factory.RegisterBackendCreator("ZenStoreScreen", [] { return std::make_unique<ZenStoreScreen>(); });
    factory.RegisterBackendCreator("GameScreen", [] { return std::make_unique<GameScreen>(); });
    factory.RegisterBackendCreator("LevelSelectScreen", [] { return std::make_unique<LevelSelectScreen>(); });
    factory.RegisterBackendCreator("LeaderboardsScreen", [] { return std::make_unique<LeaderboardsScreen>(); });
    factory.RegisterBackendCreator("AchievementsScreen", [] { return std::make_unique<AchievementsScreen>(); });
    factory.RegisterBackendCreator("CreditsScreen", [] { return std::make_unique<CreditsScreen>(); });
    factory.RegisterBackendCreator("LikeScreen", [] { return std::make_unique<LikeScreen>(); });
    factory.RegisterBackendCreator("LoadingScreen", [] { return std::make_unique<LoadingScreen>(); });
    factory.RegisterBackendCreator("GameCompleteScreen", [] { return std::make_unique<GameCompleteScreen>(); });
}
