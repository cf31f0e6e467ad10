/*
 * Fills the factory with one creator for each screen backend class, keyed by the class name as
 * text. Registering builds no screen: a creator makes a new backend each time it is called and
 * gives it up as a unique_ptr, so no creator keeps a screen.
 */
#include "quobble/app/screen_backends.h"

#include <memory>

#include "game/screen_backend.h"
#include "quobble/menus/achievements_screen.h"
#include "quobble/menus/credits_screen.h"
#include "quobble/menus/game_complete_screen.h"
#include "quobble/menus/leaderboards_screen.h"
#include "quobble/menus/level_select_screen.h"
#include "quobble/menus/like_screen.h"
#include "quobble/menus/loading_screen.h"
#include "quobble/menus/main_menu_screen.h"
#include "quobble/menus/splash_screen.h"
#include "quobble/menus/store_screen.h"
#include "quobble/screen/game_screen.h"

void RegisterScreenBackends(game::ScreenBackendFactory& factory, QuobbleApplication& application)
{
    // The compiler does not check the key against the class, so renaming a class leaves its old
    // key behind.
    factory.RegisterBackendCreator("SplashScreen", [] { return std::make_unique<SplashScreen>(); });
    // This creator keeps a reference to the application, so the application must outlive every
    // call made to the creator. The other creators capture nothing.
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
