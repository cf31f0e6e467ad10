// The game-complete screen in the game on fixed steps: its content rewound
// and then shown, its one button, the parts it needs, and the road to it from
// the first completion of every Standard level.

#include "quobble/menus/game_complete_screen.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game_screen_fixture.h"
#include "norv/animate/animation.h"

namespace {

using namespace game_screen_testing;

class GameCompleteScreenTest : public GameScreenTest {
protected:
    GameCompleteScreenTest()
    {
        std::filesystem::copy(QUOBBLE_COMPLETE_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // The map replaced by the game-complete screen at the next frame.
    void Visit()
    {
        Start();
        Manager().ExitReplacing("Complete", false);
    }
    GameCompleteScreen* Backend() const { return dynamic_cast<GameCompleteScreen*>(Current().GetBackend()); }
    norv::animate::Animation& AnimRootAnimation() const { return *Node("AnimRoot").get_animation(); }

    void ExpectFails(const char* where, const std::string& what)
    {
        try {
            Visit();
            Run(2);
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(text(failure.get_where()), where);
            EXPECT_EQ(text(failure.get_what()), what);
        }
    }
};

// However far the content's animation had got, the first frame sets it back
// to its start with the content still hidden; the second shows it, and the
// engine plays it on from there.
TEST_F(GameCompleteScreenTest, TheContentIsRewoundOnTheFirstFrameAndShownFromTheSecond)
{
    Visit();
    // A frame of no time builds the screen and leaves its clock where it
    // started, so the next frame is still its first.
    game_->finish_realising();
    game_->update(0.0);
    ASSERT_NE(Backend(), nullptr);
    norv::lib3d::node::Node& content = Node("AnimRoot");
    ASSERT_NE(content.get_animation(), nullptr);
    EXPECT_FALSE(content.is_visible());
    AnimRootAnimation().set_time(0.7);
    Run(1);
    EXPECT_EQ(AnimRootAnimation().get_time(), 0.0);
    EXPECT_FALSE(content.is_visible());
    Run(1);
    EXPECT_TRUE(content.is_visible());
    Run(10);
    EXPECT_TRUE(content.is_visible());
    EXPECT_GT(AnimRootAnimation().get_time(), 0.0);
    EXPECT_LT(AnimRootAnimation().get_time(), 0.7);
}

TEST_F(GameCompleteScreenTest, TheFullscreenButtonLeavesByExit)
{
    Visit();
    Run(2);
    Click("FullscreenButton");
    Run(1);
    EXPECT_EQ(Entry(), "Main");
    EXPECT_EQ(Manager().GetHistory().size(), 0u);
}

TEST_F(GameCompleteScreenTest, AScreenLackingItsButtonOrContentStopsNamingIt)
{
    const std::string slider = "<Slider Name=\"FullscreenButton\"><HitTest>"
                               "<Rectangle Value=\"0 0 10 10\"/></HitTest></Slider>";
    struct Case {
        const char* file;
        const char* from;
        const char* where;
        const char* what;
    };
    const std::string button_line = "<Button Name=\"FullscreenButton\"";
    const Case cases[] = {
        {"data/complete/complete.screen", "Button Name=\"FullscreenButton\"", "MenuScreen::GetButton",
         "Unable to find key FullscreenButton"},
        {"data/complete/complete.screen", "", "MenuScreen::GetButton", "Unable to find key FullscreenButton"},
        {"data/complete/complete.scene", "Name=\"AnimRoot\"", "GameCompleteScreen::OnSetup",
         "Node \"AnimRoot\" not found"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string original = app_.read(each.file);
        std::string edited = original;
        const std::string from = each.from;
        if (from.empty()) {
            // The name held by a control of another kind.
            const std::size_t begin = edited.find(button_line);
            const std::size_t end = edited.find("</Button>", begin) + std::string("</Button>").size();
            edited.replace(begin, end - begin, slider);
        } else {
            edited.replace(edited.find(from), from.size(),
                           from.substr(0, from.find("Name=")) + "Name=\"Other\"");
        }
        Write(each.file, edited);
        ExpectFails(each.where, each.what);
        Write(each.file, original);
    }
}

// The only Standard level won for the first time: its won window's Back
// leads through "GameComplete" to the screen, whose button leaves it; the
// next win goes back to the map by "Menu".
TEST_F(GameCompleteScreenTest, TheFirstCompletionLeadsThroughTheScreenAndTheNextWinToTheMap)
{
    const auto won_and_back = [this] {
        WinLevelOne();
        RunFor(0.5);
        Click("FinishButtonBack");
        RunFor(0.5);
        Run(1);
    };
    won_and_back();
    EXPECT_EQ(Entry(), "Complete");
    ASSERT_NE(Backend(), nullptr);
    EXPECT_TRUE(ThePlayer().IsGameCompleteShown());
    Run(2);
    EXPECT_TRUE(Node("AnimRoot").is_visible());
    Click("FullscreenButton");
    Run(1);
    EXPECT_EQ(Entry(), "Main");

    won_and_back();
    EXPECT_EQ(Entry(), "Map");
}

} // namespace
