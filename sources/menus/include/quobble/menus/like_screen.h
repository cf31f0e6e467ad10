#pragma once
// The like page: social buttons that only click, and a way back to the
// screen that opened it.

#include "quobble/menus/menu_screen.h"

class LikeScreen : public MenuScreen {
public:
    LikeScreen();

    // "ButtonTwitter" and "ButtonBack" must exist (GetButton's error
    // otherwise); "ButtonRate" and "ButtonFacebook" are bound when present.
    void OnSetup() override;
    void OnUpdate(double seconds) override;
};
