// Which screen hears the pointer as the screen manager switches: only the
// current one, whatever the history holds and however the switch was made.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls_fixture.h"
#include "framework_fixture.h"
#include "game/screen_manager.h"

namespace game {
namespace {

using testing_support::Log;

class ScreenPointerTest : public testing_support::FrameworkTest {
protected:
    ScreenPointerTest()
    {
        mouse.scale_x = 320.0;
        mouse.scale_y = 240.0;
        start();
        tick();
    }
    // The screens' pointer inputs go before the input manager.
    ~ScreenPointerTest() override { root.reset(); }

    ScreenManager& manager() { return root->GetScreenManager(); }
    void tick() { root->Update(0); }

    // Gives the current screen a control that logs under the name, over the
    // camera's view from left to right.
    void mark(const std::string& name, float left = -320.0f, float right = 320.0f)
    {
        manager().GetCurrentScreen()->GetImpl().GetControls().AddControl(
            std::make_unique<testing_support::LoggingControl>(name, log, left, -240.0f, right, 240.0f));
    }

    // What a click in the middle of the upper right quarter reaches.
    Log click()
    {
        log.clear();
        mouse.point(160.0, 120.0);
        mouse.press();
        mouse.release();
        return log;
    }

    static Log clicked(const std::string& name) { return {name + " Press", name + " Release", name + " Click"}; }

    norv::input::Manager::Creator input;
    testing_support::ScriptedMouse mouse{"Mouse"};
};

TEST_F(ScreenPointerTest, ADestroyFirstSwitchHandsThePointerToTheNewScreenOverTwoKeptOnes)
{
    mark("menu");
    manager().Exit("Store");
    tick();
    mark("store");
    manager().Exit("Game");
    tick();
    mark("game");
    EXPECT_EQ(click(), clicked("game"));
    manager().ExitReplacing("Menu", true);
    tick();
    ASSERT_EQ(manager().GetHistory().size(), 2u);
    mark("new menu");
    EXPECT_EQ(click(), clicked("new menu"));
    // Each kept screen hears the pointer again once it is current.
    manager().Exit("#Pop");
    tick();
    EXPECT_EQ(click(), clicked("store"));
    manager().Exit("#Pop");
    tick();
    EXPECT_EQ(click(), clicked("menu"));
}

TEST_F(ScreenPointerTest, APressHeldAcrossAKeepingSwitchEndsOnTheScreenItLeaves)
{
    mark("menu");
    log.clear();
    mouse.point(160.0, 120.0);
    mouse.press();
    manager().Exit("Store");
    tick();
    mark("store");
    // The kept screen's press ends as a cancel does: released far away,
    // not clicked; the new screen never saw the press.
    EXPECT_EQ(log, (Log{"menu Press", "menu Release", "deactivated menu", "new store", "init store"}));
    log.clear();
    mouse.release();
    EXPECT_EQ(log, Log{});
    manager().Exit("#Pop");
    tick();
    EXPECT_EQ(click(), clicked("menu"));
}

TEST_F(ScreenPointerTest, AScreenThatComesBackFindsThePointerWhereItWasMovedMeanwhile)
{
    mark("menu left", -320.0f, 0.0f);
    mark("menu right", 0.0f, 320.0f);
    EXPECT_EQ(click(), clicked("menu right"));
    manager().Exit("Store");
    tick();
    mark("store");
    mouse.point(-160.0, 120.0);
    manager().Exit("#Pop");
    tick();
    log.clear();
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, clicked("menu left"));
}

// Gives its screen a control logging as "hasty" and leaves the screen for
// the menu as soon as it is initialized.
class HastyBackend : public testing_support::LoggingBackend {
public:
    HastyBackend(Log& log, ScreenManager*& manager) : LoggingBackend("hasty", log), log_(log), manager_(manager) {}
    void OnInitialized() override
    {
        GetSite()->GetControls().AddControl(
            std::make_unique<testing_support::LoggingControl>("hasty", log_, -320.0f, -240.0f, 320.0f, 240.0f));
        manager_->Exit("Menu");
    }

private:
    Log& log_;
    ScreenManager*& manager_;
};

TEST_F(ScreenPointerTest, AScreenKeptBeforeItsLoadingEndsStaysDeafWhenItEnds)
{
    root.reset();
    auto files = testing_support::framework_files();
    files["data/game.screen"] = testing_support::screen_with("hasty");
    serve(files);
    ScreenManager* current_manager = nullptr;
    definition.GetBackendFactory().RegisterBackendCreator(
        "hasty", [&] { return std::make_unique<HastyBackend>(log, current_manager); });
    start();
    current_manager = &manager();
    tick();
    mark("menu");
    // The game screen, built in the loading of a destroy-first switch, goes
    // into the history before that loading ends.
    manager().ExitReplacing("Game", true);
    tick();
    ASSERT_EQ(manager().GetHistory().size(), 1u);
    mark("new menu");
    EXPECT_EQ(click(), clicked("new menu"));
}

} // namespace
} // namespace game
