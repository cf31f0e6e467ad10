#pragma once
// The game's screen classes, by the names screen files give them.

namespace game {
class ScreenBackendFactory;
}

class QuobbleApplication;

// "SplashScreen", "MainMenuScreen", "StoreScreen", "ZenStoreScreen",
// "GameScreen", "LevelSelectScreen", "LeaderboardsScreen",
// "AchievementsScreen", "CreditsScreen", "LikeScreen", "LoadingScreen",
// "GameCompleteScreen", in this order; the main menu's is bound to the
// application.
void RegisterScreenBackends(game::ScreenBackendFactory& factory, QuobbleApplication& application);
