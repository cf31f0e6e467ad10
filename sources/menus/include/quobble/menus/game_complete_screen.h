#pragma once
// The congratulation after the first completion of every Standard level: the
// "AnimRoot" content plays its animation from the start, and a click on
// "FullscreenButton" leaves by "Exit".

#include "quobble/menus/menu_screen.h"

namespace norv::lib3d::node {
class Node;
}

class GameCompleteScreen : public MenuScreen {
public:
    GameCompleteScreen();

    // Without the Button "FullscreenButton" throws as MenuScreen::GetButton,
    // without a node "AnimRoot" the missing node's error.
    void OnSetup() override;
    // The first update rewinds the content's animation, the second shows it;
    // the engine plays it from then on.
    void OnUpdate(double seconds) override;
    void OnClick();

private:
    // Below 0 until the first update has passed.
    double clock_ = -0.001;
    bool shown_ = false;
    norv::lib3d::node::Node* anim_root_ = nullptr;
};
