#pragma once
// One level of the level list, with what a player has made of it.

#include "norv/core/basic_string.h"

struct LevelProfile {
    static constexpr int Standard = 0;
    static constexpr int Zen = 1;

    // Within its mode.
    int number = 0;
    int mode = Standard;
    // The level file is "data/levels/" + file name + ".xml".
    norv::String file_name;
    bool locked = true;
    bool free = false;
    // The best score; above 0 once the level has been completed.
    int score = 0;
    norv::String type;
};

// The level the level map or the finish window chose; Level::Load plays it.
// Not owned; null while none is chosen.
extern LevelProfile* CurrentLevelProfile;
