#pragma once
// The partners a level on the game screen reaches: its HUD, the tutorial
// scripts with the blocker among its controls, inactive achievements yet,
// the result shown and the pause held by the screen, and the game sound.

#include "quobble/play/level_services.h"

class GameScreen;

LevelServices GameLevelServices(GameScreen& screen);
