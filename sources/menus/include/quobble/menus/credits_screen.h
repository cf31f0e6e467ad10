#pragma once
// The credits: the "Credits" node scrolls by itself through the "scroll"
// control until a left press stops it; back to the menu that was left.

#include <memory>

#include "quobble/menus/credits_scroll.h"
#include "quobble/menus/menu_screen.h"

class CreditsScreen : public MenuScreen {
public:
    CreditsScreen();
    ~CreditsScreen() override;

    // Binds "ButtonBack" and starts the scrolling; without the Scroll
    // "scroll" throws norv::Gluck ("CreditsScreen::OnSetup", "Unable to
    // find key scroll"), without "Credits" the missing node's error.
    void OnSetup() override;
    // Moves the game's animations on, the scrolling among them.
    void OnUpdate(double seconds) override;

private:
    std::unique_ptr<CreditsScroll> scroll_;
};
