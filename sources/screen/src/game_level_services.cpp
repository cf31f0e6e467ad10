/*
 * Takes the common level services and fills in what the game's own screen provides. Three of the
 * lambdas hold the screen by reference, so the level that gets them must not call them once the
 * screen is gone.
 */
#include "quobble/screen/game_level_services.h"

#include "game/screen_site.h"
#include "quobble/achievements/player_achievements.h"
#include "quobble/screen/game_screen.h"
#include "quobble/screen/gui_controller.h"
#include "quobble/tutorial/level_tutorial_loader.h"

LevelServices GameLevelServices(GameScreen& screen)
{
    LevelServices services = CommonLevelServices();
    // Has to stay a GUIController, since GameScreen::GetManaBar casts the HUD to it unchecked.
    services.make_hud = [](Level&, norv::lib3d::node::Node* root, const LevelParameters& parameters) {
        return std::make_unique<GUIController>(root, parameters);
    };
    services.load_tutorial = [&screen](Level& level, const norv::String& name, norv::lib3d::node::Node* root) {
        return LoadLevelTutorial(level, name, root, screen.GetSite()->GetControls());
    };
    services.achievements = std::make_shared<PlayerAchievements>();
    services.show_result = [&screen](int score, bool won) { screen.ShowLevelResult(score, won); };
    services.is_paused = [&screen] { return screen.IsPaused(); };
    return services;
}
