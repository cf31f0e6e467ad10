#pragma once
// A silent game sound with the player's default choices, installed while it
// lives: each test starts from what the game starts with, whatever an
// earlier test left in the process-wide silent one.

#include "quobble/kit/game_sound.h"

class SilentSound : public GameSound {
public:
    SilentSound() { Install(*this); }
};
