#pragma once
// The game on the menus' program folder, stepped as the game screen's tests
// step it: the flow starts at the main menu. A probe backend of the menu
// base, "ProbeMenu", can be registered for the probe screens.

#include <filesystem>
#include <string>

#include "game_screen_fixture.h"
#include "quobble/menus/level_pages.h"
#include "quobble/menus/main_menu_screen.h"
#include "quobble/menus/zen_mode.h"

namespace menu_testing {

using game_screen_testing::Frames;
using game_screen_testing::step;
using game_screen_testing::text;

class MenuTest : public game_screen_testing::GameScreenTest {
protected:
    MenuTest()
    {
        std::filesystem::copy(QUOBBLE_MENUS_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // A new run of the game at its main menu, in the field's window.
    MainMenuScreen& StartMenu()
    {
        MainMenuScreen::StartRun();
        RememberedLevelPage(LevelProfile::Standard) = -7;
        RememberedLevelPage(LevelProfile::Zen) = -7;
        ZenModeSelected() = false;
        Start();
        Run(1);
        // A fresh player asks for full screen; the tests click in the
        // field's window.
        ThePlayer().SetFullScreen(false);
        Menu().OnActivated();
        KeepFieldWindow();
        return Menu();
    }
    void KeepFieldWindow()
    {
        game_->get_window().set_client_size(game_screen_testing::window_width, game_screen_testing::window_height);
        game_->handle_message(norv::platform::wm_size, 0, 0);
        Run(1);
    }
    MainMenuScreen& Menu() const { return Backend<MainMenuScreen>(); }

    // The current screen's backend as T; it must be one.
    template <class T>
    T& Backend() const
    {
        auto* backend = dynamic_cast<T*>(Current().GetBackend());
        if (backend == nullptr)
            throw norv::Gluck("MenuTest::Backend", "The current screen has another backend");
        return *backend;
    }

    // The node and every ancestor shown.
    bool Shown(const char* name) const
    {
        for (const norv::lib3d::node::Node* node = &Node(name); node != nullptr; node = node->get_parent()) {
            if (!node->is_visible())
                return false;
        }
        return true;
    }
};

} // namespace menu_testing
