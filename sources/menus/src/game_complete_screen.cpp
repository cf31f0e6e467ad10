/*
 * Holds the closing animation back until the screen's clock reaches zero, then shows its node
 * once. A click on the full-screen button leaves by "Exit", whether or not the animation has been
 * shown.
 */
#include "quobble/menus/game_complete_screen.h"

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/animate/animation.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/screen/screen_parts.h"

GameCompleteScreen::GameCompleteScreen()
    : MenuScreen(norv::FilesystemString("data/gamecomplete/decorations.xml", true))
{
}

void GameCompleteScreen::OnSetup()
{
    BindButton("FullscreenButton", [this] { OnClick(); }, false);
    anim_root_ = &FindNode(*GetSite()->GetRootNode(), "AnimRoot", true, "GameCompleteScreen::OnSetup");
}

void GameCompleteScreen::OnUpdate(double seconds)
{
    // While the clock is negative, each update rewinds the animation so that it does not run on
    // unseen. The clock moves after the test: from -0.5, an update of 0.5 seconds still rewinds,
    // and the next one shows the node.
    if (clock_ < 0.0) {
        if (norv::animate::Animation* animation = anim_root_->get_animation())
            animation->set_time(0.0);
    } else if (!shown_) {
        anim_root_->set_visible(true);
        shown_ = true;
    }
    clock_ += seconds;
}

void GameCompleteScreen::OnClick()
{
    GetScreenManager().ExitReplacing("Exit", false);
}
