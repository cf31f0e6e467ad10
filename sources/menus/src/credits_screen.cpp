/*
 * Sets up the credits: a back button and a CreditsScroll that moves the "Credits" node along by
 * itself. CreditsScroll puts its animation in the shared animation player, so OnUpdate, which
 * passes the time on to that player, is what keeps the credits moving.
 */
#include "quobble/menus/credits_screen.h"

#include "game/controls/control_collection.h"
#include "game/controls/scroll.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/sizes.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* credits_screen_where = "CreditsScreen::OnSetup";

} // namespace

CreditsScreen::CreditsScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

// Destroying scroll_ takes its animation out of the shared player, which would otherwise go on
// calling into an object that is gone.
CreditsScreen::~CreditsScreen() = default;

void CreditsScreen::OnSetup()
{
    // The menu lies below in the history: the flow routes "Menu" back to it.
    BindButton("ButtonBack", [this] { GetScreenManager().ExitClearingHistory("Menu", false); }, true);
    game::controls::Control* found = GetSite()->GetControls().FindControl(norv::Atom("scroll"));
    auto* scroll = game::controls::control_cast<game::controls::Scroll>(found);
    // A control named "scroll" of another type fails the cast and is reported as not found too.
    if (scroll == nullptr)
        throw norv::Gluck(credits_screen_where, "Unable to find key scroll");
    norv::lib3d::node::Node& credits = FindNode(*GetSite()->GetRootNode(), "Credits", false, credits_screen_where);
    scroll_ = std::make_unique<CreditsScroll>(scroll->GetScrollImpl(), credits, Sizes::Instance().GetScale());
}

void CreditsScreen::OnUpdate(double seconds)
{
    AnimationPlayer::Instance().Update(static_cast<float>(seconds));
}
