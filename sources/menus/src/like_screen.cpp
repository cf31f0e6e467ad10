/*
 * Binds the like page's buttons: the rating and social ones have empty handlers, so a click on
 * them changes nothing here, and "ButtonBack" returns by "#Pop" to the screen that opened the
 * page.
 */
#include "quobble/menus/like_screen.h"

#include "game/screen_manager.h"

LikeScreen::LikeScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

void LikeScreen::OnSetup()
{
    for (const char* optional : {"ButtonRate", "ButtonFacebook"})
        BindButtonLeniently(optional, [] {}, true);
    BindButton("ButtonTwitter", [] {}, true);
    BindButton("ButtonBack", [this] { GetScreenManager().Exit("#Pop"); }, true);
}

void LikeScreen::OnUpdate(double) {}
