#include "quobble/level_services.h"

#include "game/controls/control_collection.h"
#include "quobble/level.h"
#include "quobble/level_hud_stand_in.h"
#include "quobble/level_tutorial_loader.h"
#include "quobble/sound_manager.h"

LevelServices CommonLevelServices()
{
    LevelServices services;
    services.achievements = std::make_shared<LevelAchievements>();
    services.play_effect = [](int effect) { SoundManager::Play(effect); };
    return services;
}

LevelServices StandAloneLevelServices()
{
    LevelServices services = CommonLevelServices();
    services.make_hud = [](Level& level, norv::lib3d::node::Node*, const LevelParameters& parameters) {
        return std::make_unique<LevelHudStandIn>(level, parameters.star_goal, parameters.level_energy > 0);
    };
    // No screen holds the blocker: a collection of the services' own does,
    // which outlives the level's tutorial.
    auto controls = std::make_shared<game::controls::ControlCollection>();
    services.load_tutorial = [controls](Level& level, const norv::String& name, norv::lib3d::node::Node* root) {
        return LoadLevelTutorial(level, name, root, *controls);
    };
    // The level has recorded the score already; nobody shows it.
    services.show_result = [](int, bool) {};
    return services;
}
