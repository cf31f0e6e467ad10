#include "quobble/screen_backends.h"

#include <memory>

#include "game/screen_backend.h"
#include "quobble/game_screen.h"
#include "quobble/still_screen.h"

void RegisterScreenBackends(game::ScreenBackendFactory& factory, QuobbleApplication&)
{
    const auto still = [] { return std::make_unique<StillScreen>(); };
    factory.RegisterBackendCreator("SplashScreen", still);
    factory.RegisterBackendCreator("MainMenuScreen", still);
    factory.RegisterBackendCreator("StoreScreen", still);
    factory.RegisterBackendCreator("ZenStoreScreen", still);
    factory.RegisterBackendCreator("GameScreen", [] { return std::make_unique<GameScreen>(); });
    factory.RegisterBackendCreator("LevelSelectScreen", still);
    factory.RegisterBackendCreator("LeaderboardsScreen", still);
    factory.RegisterBackendCreator("AchievementsScreen", still);
    factory.RegisterBackendCreator("CreditsScreen", still);
    factory.RegisterBackendCreator("LikeScreen", still);
    factory.RegisterBackendCreator("LoadingScreen", still);
    factory.RegisterBackendCreator("GameCompleteScreen", still);
}
