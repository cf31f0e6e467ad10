#include "quobble/level_services.h"

#include "quobble/level.h"
#include "quobble/level_hud_stand_in.h"
#include "quobble/sound_manager.h"

LevelServices GameLevelServices()
{
    LevelServices services;
    services.make_hud = [](Level& level, norv::lib3d::node::Node*, const LevelParameters& parameters) {
        return std::make_unique<LevelHudStandIn>(level, parameters.star_goal, parameters.level_energy > 0);
    };
    services.load_tutorial = [](Level&, const norv::String&, norv::lib3d::node::Node*) {
        return std::unique_ptr<LevelTutorial>();
    };
    services.achievements = std::make_shared<LevelAchievements>();
    // The level has recorded the score already; showing it is the game
    // screen's.
    services.show_result = [](int, bool) {};
    services.play_effect = [](int effect) { SoundManager::Play(effect); };
    return services;
}
