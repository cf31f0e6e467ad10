/*
 * Asks the screen manager for "Continue" on the second Render call, not the first, so the screen's
 * picture is drawn once before it goes.
 */
#include "quobble/menus/loading_screen.h"

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"

void LoadingScreen::Update(double) {}

void LoadingScreen::OnInitialized() {}

void LoadingScreen::Render(norv::lib3d::hard::Hardware&, norv::lib3d::RenderContext&)
{
    if (!drawn_once_) {
        drawn_once_ = true;
        return;
    }
    if (done_)
        return;
    done_ = true;
    GetSite()->GetServiceProvider().GetService<game::ScreenManager>()->ExitReplacing("Continue", false);
}
