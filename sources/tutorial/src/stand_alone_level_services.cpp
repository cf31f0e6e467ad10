#include "quobble/tutorial/stand_alone_level_services.h"

#include "game/controls/control_collection.h"
#include "quobble/play/level_hud_stand_in.h"
#include "quobble/tutorial/level_tutorial_loader.h"

LevelServices StandAloneLevelServices()
{
    LevelServices services = CommonLevelServices();
    services.make_hud = LevelHudStandIn::Make;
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
