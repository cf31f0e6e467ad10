#pragma once
// The screen a level is played on. While it lives it is the current game
// screen, which the application asks about pausing: a window that goes
// inactive during a level pauses it, and frames go on until the pause has
// settled. Until the level is played here, the screen shows its scene and a
// pause settles at once.

#include "quobble/still_screen.h"

class GameScreen : public StillScreen {
public:
    GameScreen();
    ~GameScreen() override;

    // The game screen alive now, or null.
    static GameScreen* Current();

    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    // The pause has come fully in.
    bool IsPauseSettled() const { return paused_; }

private:
    bool paused_ = false;
};
