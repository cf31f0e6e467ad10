#pragma once
// The base of the menu-like screens: an animated background of decorations
// under the screen's root, controls found by name, and a setup and an
// update hook for the screen itself.

#include <functional>
#include <memory>

#include "game/controls/button.h"
#include "game/controls/slider.h"
#include "game/screen_backend.h"
#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"

class Decorations;

namespace game {
class ScreenManager;
class ScreenSite;
} // namespace game

class MenuScreen : public game::ScreenBackend {
public:
    // The decorations' description file, such as
    // "data/decorations/mainmenu.xml".
    explicit MenuScreen(norv::FilesystemString decorations);
    // Drops from the game's animation player, unfinished, the animations of
    // this screen and of the nodes of its scene; those of a screen kept
    // below (a level's end) run on.
    ~MenuScreen() override;

    // Advances the decorations, then OnUpdate.
    void Update(double seconds) override;
    // Makes the decorations, attaches them under the root's direct child
    // "DecorationsRoot" (or the root), then OnSetup.
    void OnInitialized() override;

    virtual void OnSetup() = 0;
    virtual void OnUpdate(double seconds) = 0;

    // Throw norv::Gluck ("MenuScreen::GetButton" / "MenuScreen::GetSlider",
    // "Unable to find key " + name) for a missing control or one of
    // another kind.
    static game::controls::Button& GetButton(const norv::Atom& name, game::ScreenSite& screen);
    static game::controls::Slider& GetSlider(const norv::Atom& name, game::ScreenSite& screen);

    // The handler on the button's click, with the click sound first when
    // asked; throws as GetButton.
    game::controls::Button& BindButton(const norv::Atom& name, std::function<void()> handler, bool click_sound);
    // The same, binding nothing when the control is missing or no button.
    game::controls::Button* BindButtonLeniently(const norv::Atom& name, std::function<void()> handler,
                                                bool click_sound);

    game::ScreenManager& GetScreenManager() const;
    Decorations* GetDecorations() const { return decorations_.get(); }

private:
    norv::FilesystemString decorations_file_;
    std::unique_ptr<Decorations> decorations_;
};
