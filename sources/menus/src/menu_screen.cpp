/*
 * Gives menu screens their common frame: decorations loaded from a file, buttons that call a
 * function when clicked, and the removal of animations at the end. OnInitialized attaches the
 * decorations and then hands over to the derived class in OnSetup; Update advances the decorations
 * before it calls OnUpdate. The control lookups go through the site, so it has to be set before
 * they are used.
 */
#include "quobble/menus/menu_screen.h"

#include <unordered_set>
#include <utility>

#include "game/controls/control_collection.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/decorations.h"

namespace {

void CollectNodes(norv::lib3d::node::Node& node, std::unordered_set<const void*>& nodes)
{
    nodes.insert(&node);
    for (norv::lib3d::node::Node* child : node.get_children())
        CollectNodes(*child, nodes);
}

// Throws a Gluck with the key's name unless a control of this kind is found, so callers get a
// reference they need not test.
template <class Kind>
Kind& GetControl(const norv::Atom& name, game::ScreenSite& screen, const char* where)
{
    auto* control = game::controls::control_cast<Kind>(screen.GetControls().FindControl(name));
    if (control == nullptr)
        throw norv::Gluck(where, "Unable to find key " + name.get_name());
    return *control;
}

} // namespace

MenuScreen::MenuScreen(norv::FilesystemString decorations) : decorations_file_(std::move(decorations)) {}

// Animations left in the player would go on working on nodes that are gone with the screen. Exists
// is asked first, since the player itself may have gone earlier.
MenuScreen::~MenuScreen()
{
    if (!AnimationPlayer::Exists())
        return;
    std::unordered_set<const void*> targets{this};
    if (GetSite() != nullptr && GetSite()->GetRootNode() != nullptr)
        CollectNodes(*GetSite()->GetRootNode(), targets);
    AnimationPlayer::Instance().ClearTargets([&targets](const void* target) { return targets.contains(target); });
}

void MenuScreen::Update(double seconds)
{
    if (decorations_ != nullptr)
        decorations_->Update(static_cast<float>(seconds));
    OnUpdate(seconds);
}

void MenuScreen::OnInitialized()
{
    decorations_.reset();
    decorations_ = Decorations::LoadFromLevel(decorations_file_);
    norv::lib3d::node::Node* root = GetSite()->GetRootNode();
    // The node is optional: without it the decorations hang from the root.
    norv::lib3d::node::Node* under = root->find_node(norv::Atom("DecorationsRoot"), false);
    decorations_->Attach(under != nullptr ? under : root);
    OnSetup();
}

game::controls::Button& MenuScreen::GetButton(const norv::Atom& name, game::ScreenSite& screen)
{
    return GetControl<game::controls::Button>(name, screen, "MenuScreen::GetButton");
}

game::controls::Slider& MenuScreen::GetSlider(const norv::Atom& name, game::ScreenSite& screen)
{
    return GetControl<game::controls::Slider>(name, screen, "MenuScreen::GetSlider");
}

game::controls::Button& MenuScreen::BindButton(const norv::Atom& name, std::function<void()> handler,
                                               bool click_sound)
{
    game::controls::Button& button = GetButton(name, *GetSite());
    // The sound comes first, as the handler may leave the screen. Binding a button again adds a
    // handler beside the earlier one.
    button.GetButtonImpl().Click.connect([handler = std::move(handler), click_sound](game::controls::Control*) {
        if (click_sound)
            GameSound::Play(GameSound::ButtonClick);
        handler();
    });
    return button;
}

// For buttons a screen may lack: the result is null and the handler is dropped, where BindButton
// would throw.
game::controls::Button* MenuScreen::BindButtonLeniently(const norv::Atom& name, std::function<void()> handler,
                                                        bool click_sound)
{
    auto* button = game::controls::control_cast<game::controls::Button>(GetSite()->GetControls().FindControl(name));
    if (button != nullptr)
        BindButton(name, std::move(handler), click_sound);
    return button;
}

game::ScreenManager& MenuScreen::GetScreenManager() const
{
    return *GetSite()->GetServiceProvider().GetService<game::ScreenManager>();
}
