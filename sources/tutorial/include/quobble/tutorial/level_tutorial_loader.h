#pragma once
// How a level gets its tutorial script, for every set of its services.

#include <memory>

#include "game/controls/control_collection.h"
#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "quobble/play/level_tutorial.h"

class Level;

// The script of that name under the root, its blocker among the controls,
// its hints told to the level's watcher and to the game's events; null when
// there is none. A script that does not read is one error line in the log
// naming it, and no tutorial: help text never ends a game. Other errors (the
// frame atlas's) pass.
std::unique_ptr<LevelTutorial> LoadLevelTutorial(Level& level, const norv::String& name,
                                                 norv::lib3d::node::Node* root,
                                                 game::controls::ControlCollection& controls);
