#pragma once
// The partners a level reaches beyond itself: the HUD, the tutorial, the
// achievements, the game screen's result, the game sound, and a watcher.
// The game screen gives the real ones; tests and the developer tool give
// their own.

#include <functional>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "quobble/play/level_achievements.h"
#include "quobble/play/level_events.h"
#include "quobble/play/level_hud.h"
#include "quobble/play/level_parameters.h"
#include "quobble/play/level_tutorial.h"

class Level;

struct LevelServices {
    // Made at Level::Start for (root, parameters).
    std::function<std::unique_ptr<LevelHud>(Level&, norv::lib3d::node::Node*, const LevelParameters&)> make_hud;
    // The script "data/tutorials/" + name + ".tutorial" under the root, or
    // null when there is none.
    std::function<std::unique_ptr<LevelTutorial>(Level&, const norv::String&, norv::lib3d::node::Node*)>
        load_tutorial;
    std::shared_ptr<LevelAchievements> achievements;
    // GameScreen::ShowLevelResult (score, won).
    std::function<void(int, bool)> show_result;
    // The game sound's effect by number.
    std::function<void(int)> play_effect;
    // Whether the game screen holds a pause; null never pauses.
    std::function<bool()> is_paused;
    // Not owned; null watches nothing.
    LevelEvents* events = nullptr;
};

// What every set of partners starts from: achievements that are all
// inactive and the game sound.
LevelServices CommonLevelServices();
