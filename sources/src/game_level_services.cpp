#include "quobble/level_services.h"

#include "quobble/game_screen.h"
#include "quobble/gui_controller.h"
#include "quobble/level.h"
#include "quobble/level_hud_stand_in.h"
#include "quobble/sound_manager.h"

namespace {

LevelServices CommonServices()
{
    LevelServices services;
    services.load_tutorial = [](Level&, const norv::String&, norv::lib3d::node::Node*) {
        return std::unique_ptr<LevelTutorial>();
    };
    services.achievements = std::make_shared<LevelAchievements>();
    services.play_effect = [](int effect) { SoundManager::Play(effect); };
    return services;
}

} // namespace

LevelServices StandAloneLevelServices()
{
    LevelServices services = CommonServices();
    services.make_hud = [](Level& level, norv::lib3d::node::Node*, const LevelParameters& parameters) {
        return std::make_unique<LevelHudStandIn>(level, parameters.star_goal, parameters.level_energy > 0);
    };
    // The level has recorded the score already; nobody shows it.
    services.show_result = [](int, bool) {};
    return services;
}

LevelServices GameLevelServices(GameScreen& screen)
{
    LevelServices services = CommonServices();
    services.make_hud = [](Level&, norv::lib3d::node::Node* root, const LevelParameters& parameters) {
        return std::make_unique<GUIController>(root, parameters);
    };
    services.show_result = [&screen](int score, bool won) { screen.ShowLevelResult(score, won); };
    services.is_paused = [&screen] { return screen.IsPaused(); };
    return services;
}
