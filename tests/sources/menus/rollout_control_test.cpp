/*
 * Checks that a roll-out slides its panel between a closed and an open position in a quarter of a
 * second while the icon turns with it. Tests that click use the roll-out the main menu already
 * owns, and the game's frames move it. The others build their own through Make on the same scene,
 * and it moves only when Advance updates it. Time is counted in whole frames, and a click already
 * spends one, so the runs after it are often cut short to match.
 */
#include "quobble/menus/rollout_control.h"

#include <memory>

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using menu_testing::Frames;
using menu_testing::MenuTest;
using menu_testing::step;
using Vector = norv::math::Vector3<float>;

// Must equal the positions the main menu gives its own roll-out, since the clicking tests compare
// that panel with these exactly.
const Vector closed{0, 400, 0.1f};
const Vector open{0, 0, 0.1f};

// The main menu's roll-outs, driven by the test on the menu's scene.
class RolloutControlTest : public MenuTest {
protected:
    std::unique_ptr<RolloutControl> Make(const char* button, const char* panel)
    {
        // Starts the game only once, so a test that calls this in a loop keeps building on the
        // same menu.
        if (game_ == nullptr)
            StartMenu();
        return std::make_unique<RolloutControl>(Current(), norv::Atom(button), norv::Atom(panel), closed, open);
    }
    static void Advance(RolloutControl& rollout, double seconds)
    {
        for (int frame = Frames(seconds); frame > 0; --frame)
            rollout.Update(static_cast<float>(step));
    }
    float PanelY(const char* panel) const { return Node(panel).get_position().y; }
};

// The main menu's own roll-outs, clicked: the click's frame moves the panel
// by its first step.
TEST_F(RolloutControlTest, AClickOpensThePanelInAQuarterSecondAndTurnsTheIconHalfway)
{
    StartMenu();
    EXPECT_EQ(Node("OtherRolloutContent").get_position(), closed);
    Click("otherRolloutButton");
    // The click's frame plus these make exactly half of the quarter second, so panel and icon must
    // both be between their ends.
    Run(Frames(0.125) - 1);
    EXPECT_GT(PanelY("OtherRolloutContent"), 0.0f);
    EXPECT_LT(PanelY("OtherRolloutContent"), 400.0f);
    EXPECT_GT(Node("OtherRolloutIcon").get_rotation().z, 0.0f);
    EXPECT_LT(Node("OtherRolloutIcon").get_rotation().z, 3.1415f);
    Run(Frames(0.125));
    EXPECT_EQ(Node("OtherRolloutContent").get_position(), open);
    // The half turn is 3.1415, not a closer pi: the float comparison is tight enough to tell them
    // apart.
    EXPECT_FLOAT_EQ(Node("OtherRolloutIcon").get_rotation().z, 3.1415f);
    EXPECT_TRUE(Shown("OtherRolloutContent"));
    // Its buttons came into the window with it.
    Run(1);
    const game::controls::HitRect& gift = Button("giftButton").GetImpl()->GetBounds();
    EXPECT_FLOAT_EQ((gift.top + gift.bottom) / 2, 340.0f);
}

TEST_F(RolloutControlTest, ASecondClickMidwayReversesFromThereOverAFullQuarterSecond)
{
    StartMenu();
    Click("otherRolloutButton");
    Run(Frames(0.125) - 1);
    const float midway = PanelY("OtherRolloutContent");
    Click("otherRolloutButton");
    EXPECT_GT(PanelY("OtherRolloutContent"), midway);
    // With the click's frame this stops one frame short of a full quarter second. A reversal
    // lasting only as long as the opening had run would have closed the panel by now.
    Run(Frames(0.25) - 2);
    EXPECT_LT(PanelY("OtherRolloutContent"), 400.0f);
    EXPECT_GT(Node("OtherRolloutIcon").get_rotation().z, 0.0f);
    Run(1);
    EXPECT_FLOAT_EQ(PanelY("OtherRolloutContent"), closed.y);
    EXPECT_EQ(Node("OtherRolloutIcon").get_rotation().z, 0.0f);
}

TEST_F(RolloutControlTest, AButtonNodeWithoutChildrenTurnsNothing)
{
    const std::unique_ptr<RolloutControl> rollout = Make("optionsRolloutButton", "OptionsRolloutContent");
    EXPECT_EQ(rollout->GetIcon(), nullptr);
    rollout->Toggle();
    Advance(*rollout, 0.25);
    EXPECT_EQ(Node("OptionsRolloutContent").get_position(), open);
    EXPECT_EQ(Node("OptionsRolloutButton").get_rotation(), (Vector{0, 0, 0}));
    EXPECT_EQ(Node("OptionsPanel").get_rotation(), (Vector{0, 0, 0}));
}

// The button outlives a roll-out that the menu replaced: its click reaches
// only the live one.
TEST_F(RolloutControlTest, AClickAfterARolloutWentReachesOnlyTheLiveOne)
{
    std::unique_ptr<RolloutControl> replaced = Make("otherRolloutButton", "OtherRolloutContent");
    replaced.reset();
    Click("otherRolloutButton");
    // One frame more than the opening needs, so the panel must also stay open.
    Run(Frames(0.25));
    EXPECT_EQ(Node("OtherRolloutContent").get_position(), open);
}

TEST_F(RolloutControlTest, AMissingButtonOrPanelFailsNamingIt)
{
    struct Case {
        const char* button;
        const char* panel;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"noButton", "OtherRolloutContent", "MenuScreen::GetButton", "Unable to find key noButton"},
        {"otherRolloutButton", "NoPanel", "RolloutControl::RolloutControl", "Node \"NoPanel\" not found"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        try {
            Make(each.button, each.panel);
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(menu_testing::text(failure.get_where()), each.where);
            EXPECT_EQ(menu_testing::text(failure.get_what()), each.what);
        }
    }
}

} // namespace
