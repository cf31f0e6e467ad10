#pragma once
// A level's partners away from the game screen (the developer tool, tests):
// the stand-in HUD, the tutorial scripts with a control collection of their
// own, achievements that are all inactive, a result nobody shows, and the
// game sound.

#include "quobble/play/level_services.h"

LevelServices StandAloneLevelServices();
