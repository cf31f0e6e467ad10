/*
 * Puts together the functions and objects through which a level reaches its surroundings.
 * CommonServices supplies what both kinds share, achievements and sound; the stand-alone set adds
 * parts that need no screen, while the game's set works on a GameScreen. The game's functions hold
 * a reference to that screen, so it must outlive every copy of them.
 */
#include "quobble/level_services.h"

#include "game/screen_site.h"
#include "quobble/game_screen.h"
#include "quobble/gui_controller.h"
#include "quobble/level.h"
#include "quobble/level_hud_stand_in.h"
#include "quobble/level_tutorial_loader.h"
#include "quobble/player_achievements.h"
#include "quobble/sound_manager.h"

namespace {

LevelServices CommonServices()
{
    LevelServices services;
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
    // No screen holds the blocker: a collection of the services' own does,
    // which outlives the level's tutorial.
    auto controls = std::make_shared<game::controls::ControlCollection>();
    // Captures the shared pointer by value, so the collection lives as long as some copy of this
    // function does.
    services.load_tutorial = [controls](Level& level, const norv::String& name, norv::lib3d::node::Node* root) {
        return LoadLevelTutorial(level, name, root, *controls);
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
    // The site is asked for when a tutorial loads, not now, so the screen needs one only by then.
    services.load_tutorial = [&screen](Level& level, const norv::String& name, norv::lib3d::node::Node* root) {
        return LoadLevelTutorial(level, name, root, screen.GetSite()->GetControls());
    };
    // Replaces the LevelAchievements that CommonServices has put in.
    services.achievements = std::make_shared<PlayerAchievements>();
    services.show_result = [&screen](int score, bool won) { screen.ShowLevelResult(score, won); };
    services.is_paused = [&screen] { return screen.IsPaused(); };
    return services;
}
