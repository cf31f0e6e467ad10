/*
 * Runs a whole game root and checks when its screen manager builds, initializes, keeps, brings
 * back and destroys screens. An exit only requests a switch; the switch itself happens in the next
 * root update. Tests therefore follow an exit with tick(), which returns just the lines that
 * update wrote. Screens left by a keeping exit wait in a history, and "#Pop" returns to the newest
 * of them. Exits that cannot be followed show up as reports and leave the current screen alone.
 */
#include "game/screen_manager.h"

#include <gtest/gtest.h>

#include "game/application_service.h"
#include "game/flow/manager.h"
#include "game/screen_manager_debug.h"
#include "framework_fixture.h"

namespace game {
namespace {

using testing_support::Log;
using testing_support::text;

class ScreenManagerTest : public testing_support::FrameworkTest {
protected:
    // The start screen exists from here on but is not initialized, which is why many tests begin
    // with a tick() whose result they drop.
    ScreenManagerTest() { start(); }

    // Asked of the root every time, because some tests replace the root and a stored reference
    // would dangle.
    ScreenManager& manager() { return root->GetScreenManager(); }
    // Needs a current entry; with a flow that has no start entry there may be none to ask.
    std::string entry() { return text(manager().GetCurrentEntry()->GetName()); }
    // What the next drain of delayed calls does.
    Log tick()
    {
        // Emptied before the update, so lines written by the exit call itself or by earlier steps
        // are not returned.
        log.clear();
        root->Update(0);
        return log;
    }
};

TEST_F(ScreenManagerTest, TheStartScreenIsBuiltAtOnceAndInitializedOnTheFirstUpdate)
{
    ASSERT_NE(manager().GetCurrentScreen(), nullptr);
    EXPECT_EQ(entry(), "Menu");
    EXPECT_EQ(log, (Log{"new menu"}));
    EXPECT_EQ(tick(), (Log{"init menu"}));
    auto* backend = static_cast<testing_support::LoggingBackend*>(manager().GetCurrentScreen()->GetImpl().GetBackend());
    root->Update(0.5);
    // tick() made the first update and the line above the second, so the update that initializes a
    // screen also reaches its backend.
    EXPECT_EQ(backend->updates, 2);
}

// Comparing pointers proves that the menu is the same object and was not rebuilt; the log agrees,
// with "activated" in place of "new" and "init". While it waits in the history its pointer input
// is off.
TEST_F(ScreenManagerTest, AKeepingExitAndPopBringTheSameScreenBack)
{
    tick();
    Screen* menu = manager().GetCurrentScreen();
    manager().Exit("Store");
    EXPECT_EQ(tick(), (Log{"deactivated menu", "new store", "init store"}));
    EXPECT_EQ(entry(), "Store");
    ASSERT_EQ(manager().GetHistory().size(), 1u);
    EXPECT_EQ(manager().GetHistory().back().second.get(), menu);
    EXPECT_FALSE(menu->GetImpl().GetPointerInput().IsEnabled());
    manager().Exit("#Pop");
    EXPECT_EQ(tick(), (Log{"delete store", "activated menu"}));
    EXPECT_EQ(manager().GetCurrentScreen(), menu);
    EXPECT_EQ(entry(), "Menu");
    EXPECT_TRUE(manager().GetHistory().empty());
    EXPECT_TRUE(menu->GetImpl().GetPointerInput().IsEnabled());
}

// The flag decides whether two screens exist at once: with false the new one is built before the
// old one is deleted, with true the old one goes first. Either way initialization comes last. Only
// the keeping exit leaves a history entry.
TEST_F(ScreenManagerTest, SwitchesBuildAndDestroyInTheirOrder)
{
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and receive the
        // manager as an argument.
        void (*exit)(ScreenManager&);
        Log expected;
        size_t history;
    } cases[] = {
        {"replace", [](ScreenManager& m) { m.ExitReplacing("Game", false); },
         {"new game", "delete menu", "init game"}, 0},
        {"replace, destroy first", [](ScreenManager& m) { m.ExitReplacing("Game", true); },
         {"delete menu", "new game", "init game"}, 0},
        {"clear", [](ScreenManager& m) { m.ExitClearingHistory("Game", false); },
         {"new game", "delete menu", "init game"}, 0},
        {"restart", [](ScreenManager& m) { m.Restart(); }, {"new menu", "delete menu", "init menu"}, 0},
        {"keep", [](ScreenManager& m) { m.Exit("Game"); }, {"deactivated menu", "new game", "init game"}, 1},
    };
    for (const auto& c : cases) {
        // The old root goes before the log is emptied, so the lines its screens write while dying
        // do not count for the next case.
        root.reset();
        log.clear();
        start();
        tick();
        c.exit(manager());
        EXPECT_EQ(tick(), c.expected) << c.name;
        EXPECT_EQ(manager().GetHistory().size(), c.history) << c.name;
    }
}

TEST_F(ScreenManagerTest, ClearingTheHistoryDeletesTheKeptScreens)
{
    tick();
    manager().Exit("Store");
    tick();
    manager().ExitClearingHistory("Game", false);
    // The kept menu is deleted before the new screen is built. The current store goes after it,
    // because the flag is false and covers only the current screen.
    EXPECT_EQ(tick(), (Log{"delete menu", "new game", "delete store", "init game"}));
    EXPECT_TRUE(manager().GetHistory().empty());
    // With the history just cleared there is nothing to return to: the call is reported, no switch
    // is booked and the game stays.
    manager().Exit("#Pop");
    EXPECT_EQ(tick(), (Log{}));
    EXPECT_TRUE(reports.contains("Nothing to go back to: the history is empty"));
    EXPECT_EQ(entry(), "Game");
}

TEST_F(ScreenManagerTest, AScreenReachedByADestroyFirstSwitchTakesInputAfterItsInitialization)
{
    tick();
    ApplicationService* application = root->GetService<ApplicationService>();
    application->LoadingFinished.connect([this] { log.push_back("loading finished"); });
    manager().ExitReplacing("Game", true);
    // The whole load fits into one update: the signal comes after the initialization, and by the
    // end of that update the screen already takes input.
    EXPECT_EQ(tick(), (Log{"delete menu", "new game", "init game", "loading finished"}));
    EXPECT_FALSE(application->IsLoading());
    EXPECT_TRUE(manager().GetCurrentScreen()->GetImpl().GetPointerInput().IsEnabled());
}

// The flow, not the kind of call, decides here. With menu and store in the history, going back
// deletes the game and revives the store, leaving 1 entry. Even the clearing exit keeps the menu
// there.
TEST_F(ScreenManagerTest, AnExitTheFlowLeadsToPopGoesBackWhicheverCallNamesIt)
{
    const struct {
        const char* name;
        void (*exit)(ScreenManager&);
    } cases[] = {
        {"keep", [](ScreenManager& m) { m.Exit("Back"); }},
        {"replace", [](ScreenManager& m) { m.ExitReplacing("Back", false); }},
        {"replace, destroy first", [](ScreenManager& m) { m.ExitReplacing("Back", true); }},
        {"clear, destroy first", [](ScreenManager& m) { m.ExitClearingHistory("Back", true); }},
    };
    for (const auto& c : cases) {
        root.reset();
        start();
        // No tick() before this exit: the next one covers both the menu's first update and the
        // switch, and its lines are not checked.
        manager().Exit("Store");
        tick();
        Screen* store = manager().GetCurrentScreen();
        manager().Exit("Game");
        tick();
        c.exit(manager());
        EXPECT_EQ(tick(), (Log{"delete game", "activated store"})) << c.name;
        EXPECT_EQ(manager().GetCurrentScreen(), store) << c.name;
        EXPECT_EQ(entry(), "Store") << c.name;
        EXPECT_EQ(manager().GetHistory().size(), 1u) << c.name;
        EXPECT_TRUE(store->GetImpl().GetPointerInput().IsEnabled()) << c.name;
    }
}

TEST_F(ScreenManagerTest, AnExitThatLeadsNowhereChangesNothing)
{
    tick();
    Screen* menu = manager().GetCurrentScreen();
    const struct {
        const char* exit;
        const char* report;
    } cases[] = {
        {"Unknown", "Things went wrong at flow manager"},
        {"Lost", "Things went wrong at flow manager"},
        {"Blank", "Flow entry didn't return screen reference"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, since Unknown and Lost give the same text and an old report would
        // satisfy the check.
        reports.messages.clear();
        manager().Exit(c.exit);
        EXPECT_TRUE(reports.contains(c.report)) << c.exit;
        EXPECT_EQ(tick(), (Log{})) << c.exit;
        EXPECT_EQ(manager().GetCurrentScreen(), menu) << c.exit;
        EXPECT_EQ(entry(), "Menu") << c.exit;
        EXPECT_TRUE(manager().GetHistory().empty()) << c.exit;
        // Not followed by a tick() of its own; a switch booked by mistake would show in the next
        // case's tick() or in the last one below.
        manager().ExitReplacing(c.exit, false);
        EXPECT_EQ(entry(), "Menu") << c.exit;
    }
    // Shows that a failed exit leaves nothing pending, or this one would be ignored.
    manager().Exit("Store");
    EXPECT_EQ(tick(), (Log{"deactivated menu", "new store", "init store"}));
}

// The first request wins. The four calls after it, Restart and "#Pop" included, are each reported
// once and change nothing, so the update still goes to the store with only the menu in the
// history.
TEST_F(ScreenManagerTest, AnExitWhileASwitchIsPendingIsIgnored)
{
    tick();
    manager().Exit("Store");
    manager().Exit("Game");
    manager().ExitReplacing("Game", false);
    manager().Restart();
    manager().Exit("#Pop");
    EXPECT_EQ(std::count(reports.messages.begin(), reports.messages.end(),
                         "A screen switch is pending; the exit is ignored"),
              4);
    EXPECT_EQ(tick(), (Log{"deactivated menu", "new store", "init store"}));
    EXPECT_EQ(manager().GetHistory().size(), 1u);
    // Once switched, exits work again.
    manager().Exit("#Pop");
    EXPECT_EQ(tick(), (Log{"delete store", "activated menu"}));
}

TEST_F(ScreenManagerTest, KeptScreensDieWithTheRoot)
{
    manager().Exit("Store");
    tick();
    manager().Exit("Game");
    tick();
    log.clear();
    root.reset();
    // The current screen goes first, then the history from newest to oldest. None of them is
    // deactivated on the way.
    EXPECT_EQ(log, (Log{"delete game", "delete store", "delete menu"}));
}

TEST_F(ScreenManagerTest, TheDebugViewFollowsTheEntries)
{
    ScreenManagerDebugImpl* view = manager().GetDebugView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view->GetCurrentEntryName()), "Menu");
    Log changes;
    // Connected after the start, so the first entry, Menu, is not among the changes.
    view->GetEntryChanged().connect([&changes](const norv::String& name) { changes.push_back(text(name)); });
    manager().Exit("Store");
    tick();
    view->Exit("Game");
    tick();
    // A restart enters the same entry again and still signals it, which gives the second "Game" in
    // the list.
    view->Restart();
    tick();
    manager().Exit("Menu");
    tick();
    EXPECT_EQ(changes, (Log{"Store", "Game", "Game", "Menu"}));
    std::vector<std::string> names;
    for (const norv::String& name : view->GetEntryNames())
        names.push_back(text(name));
    // The names come sorted and include Blank, although that entry leads to no screen.
    EXPECT_EQ(names, (std::vector<std::string>{"Blank", "Game", "Menu", "Store"}));
}

TEST_F(ScreenManagerTest, ABackendClassIsRegisteredOnce)
{
    ScreenBackendFactory factory;
    factory.RegisterBackendCreator("GameScreen", [] { return nullptr; });
    // Two texts come back, where and what, so the failure is not tied to a resource. An unknown
    // name, in contrast, throws nothing and gives null.
    EXPECT_EQ(testing_support::failure_of([&] { factory.RegisterBackendCreator("GameScreen", [] { return nullptr; }); }),
              (std::vector<std::string>{"game::ScreenBackendFactory::RegisterBackendCreator",
                                        "Tried to register more than one backend creator with the name "
                                        "\"GameScreen\""}));
    EXPECT_EQ(factory.CreateBackend("Other"), nullptr);
}

TEST_F(ScreenManagerTest, AFlowWithoutItsStartEntryBuildsNoScreen)
{
    // The fixture's root is destroyed before serve() replaces the resource creator it was started
    // with.
    root.reset();
    serve({{"data/test.game", "<Game><ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow></Game>"},
           {"data/test.flow", "<Flow Start='Gone'><Entry Name='Menu'/></Flow>"}});
    GameDefinition other;
    // The parser gets only a raw pointer, so this stream has to stay alive until the parse is
    // done.
    const auto stream = norv::resource::open(norv::FilesystemString("data/test.game", true));
    norv::xml::StreamResource parser(stream.get());
    norv::xml::Root document(other, "Game");
    ASSERT_TRUE(parser.parse(document));
    // Start names an entry the flow does not have, yet a root is still made; the failure shows as
    // a report and a null current screen.
    root = other.CreateRoot(nullptr);
    EXPECT_EQ(manager().GetCurrentScreen(), nullptr);
    EXPECT_TRUE(reports.contains("Flow manager doesn't have default entry"));
    // With no current entry or screen, an exit and a restart must both pass harmlessly, and the
    // update after them still returns true.
    manager().Exit("Anything");
    manager().Restart();
    EXPECT_TRUE(root->Update(0));
}

} // namespace
} // namespace game
