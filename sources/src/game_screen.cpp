/*
 * Remembers the GameScreen constructed last, for Current to return, and holds a screen's paused
 * flag.
 */
#include "quobble/game_screen.h"

namespace {

GameScreen* current = nullptr;

} // namespace

GameScreen::GameScreen()
{
    current = this;
}

GameScreen::~GameScreen()
{
    // A newer screen may have taken over already; destroying the older one must not clear its
    // entry.
    if (current == this)
        current = nullptr;
}

GameScreen* GameScreen::Current()
{
    return current;
}

void GameScreen::SetPaused(bool paused)
{
    paused_ = paused;
}
