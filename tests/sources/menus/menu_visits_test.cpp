// Returns to the menu through the flow's "#Pop", in the game on the visits'
// program folder: the leaderboards' and the credits' back buttons leave by
// ExitClearingHistory("Menu", false), which the flow routes back.

#include <gtest/gtest.h>

#include "game/controls/control_collection.h"
#include "game/controls/scroll.h"
#include "visits_fixture.h"

namespace {

using namespace visits_testing;

TEST_F(VisitsTest, AHundredVisitsToTheLeaderboardsAndCreditsLeaveTheHistoryWhereItWas)
{
    Start();
    ASSERT_NE(RunUntilEntry("Menu"), -1);
    Run(1);
    game::Screen* menu = Manager().GetCurrentScreen();
    const std::size_t depth = Manager().GetHistory().size();
    for (int visit = 0; visit < 100; ++visit) {
        const char* visited = visit % 2 == 0 ? "Leaderboards" : "Credits";
        Manager().Exit(visited);
        Frame();
        ASSERT_EQ(Entry(), visited);
        ASSERT_EQ(Manager().GetHistory().size(), depth + 1);
        ClickAt(-360, 260); // "ButtonBack"
        ASSERT_EQ(Entry(), "Menu");
        // The very menu that was left, and no other.
        ASSERT_EQ(Manager().GetCurrentScreen(), menu);
    }
    EXPECT_EQ(Manager().GetHistory().size(), depth);
}

// The credits screen scrolls by itself after its second; left mid-way, its
// scrolling goes with it and the menu runs on.
TEST_F(VisitsTest, TheCreditsScrollOnTheirOwnAndLeaveNothingRunning)
{
    Start();
    ASSERT_NE(RunUntilEntry("Menu"), -1);
    Run(1);
    Manager().Exit("Credits");
    Frame();
    ASSERT_EQ(Entry(), "Credits");
    const auto offset = [this] {
        return game::controls::control_cast<game::controls::Scroll>(
                   Current().GetControls().FindControl(norv::Atom("scroll")))
            ->GetScrollImpl()
            .GetOffset()
            .y;
    };
    const float start = offset();
    EXPECT_GT(start, 0.0f);
    RunFor(0.9);
    EXPECT_EQ(offset(), start);
    RunFor(2.0);
    EXPECT_LT(offset(), start);
    ClickAt(-360, 260); // "ButtonBack"
    ASSERT_EQ(Entry(), "Menu");
    RunFor(1.0);
    EXPECT_EQ(Entry(), "Menu");
}

} // namespace
