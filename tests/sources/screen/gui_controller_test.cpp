/*
 * Plays levels on a freshly loaded game scene and checks what the HUD's controller puts on it: the
 * score count, the labels that rise and vanish, the two bars and the nodes it demands. Tests of
 * rising labels go one way: Play builds the controller, a show call copies a template label,
 * Newest finds the copy and Run moves the animations on in steps of 1/64 s. The expected numbers
 * are therefore frame counts. Play and MakeHud take the scene as they find it, so a test edits the
 * scene after NewScene and before either of them.
 */
#include "quobble/screen/gui_controller.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/instance_registry.h"
#include "quobble/kit/sizes.h"

namespace {

using namespace hud_testing;
using level_testing::Monster;
using norv::lib3d::node::TextLayoutParams;
using Vector3 = norv::math::Vector3<float>;

class GUIControllerTest : public HudFixture {
protected:
    // The newest copy of a label: copies go beside their template, last.
    Text& Newest(const char* name)
    {
        Node& label = Find(name);
        // The template bears the same name, so it matches first and later matches replace it.
        // Ending on the template means there was no copy. The check below does not stop the test
        // then, and the template is what comes back.
        Text* newest = nullptr;
        for (Node* child : label.get_parent()->get_children()) {
            if (child->get_name() == norv::Atom(name))
                newest = dynamic_cast<Text*>(child);
        }
        EXPECT_NE(newest, &label) << name << " was not copied";
        return *newest;
    }
    std::string Score() { return text(Find<Text>("score_label").get_text()); }
};

// Calls ShowScore directly, so the points are the row's own and do not depend on how the level
// values a chain.
TEST_F(GUIControllerTest, AChainsPointsRiseFromItsMiddleAndSwellByTheirWorth)
{
    struct Case {
        int points;
        const char* text;
        float scale;
        float grown;
    };
    // Below 150 points / 500 + 0.7, from there points / 2000 + 1, at most
    // 2.3; it grows to points / 250 + 1.
    const Case cases[] = {{100, "+100", 0.9f, 1.4f}, {150, "+150", 1.075f, 1.6f}, {3000, "+3000", 2.3f, 13.0f}};
    // The row of 150 sits on the border: the lower formula would give 150 / 500 + 0.7 = 1.0, the
    // upper gives 1.075. The row of 3000 would reach 2.5 without the limit, while its final size
    // of 13 is not limited.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        NewScene();
        // The mean is ((300 + 380 + 340) / 3, (300 + 300 + 420) / 3) = (340, 340). The third
        // centre lies off the line of the others, so both coordinates are tested.
        Play(Still({Monster(300, 300, 1), Monster(380, 300, 1), Monster(340, 420, 1)}));
        std::vector<Shape*> chain(level_->GetShapes().begin(), level_->GetShapes().end());
        hud().ShowScore(chain, c.points);
        Text& label = Newest("added_score");
        EXPECT_TRUE(label.is_visible());
        EXPECT_EQ(text(label.get_text()), c.text);
        ExpectNear(label.get_scale(), {c.scale, c.scale, c.scale});
        // The mean of the three centres, in front of the field.
        ExpectNear(label.get_position(), {340, 340, 1});
        EXPECT_TRUE(Running(&label, "ScoreAnimation"));
        // 0.8 s up by 20 (52 frames reach it), then 0.2 s of swelling and
        // fading out (13 more), 12 of them 15/16 of the way.
        Run(52);
        ExpectNear(label.get_position(), {340, 360, 1});
        // The 52nd frame ends at 0.8125 s, past the 0.8 s, yet the scale is still the first one:
        // the 0.0125 s left over is not spent on the swelling.
        ExpectNear(label.get_scale(), {c.scale, c.scale, c.scale});
        EXPECT_TRUE(label.is_visible());
        Run(12);
        // Twelve frames are 0.1875 s, and 0.1875 / 0.2 = 15/16. For 100 points that makes 0.9 +
        // 0.5 * 15/16 = 1.36875.
        const float swollen = c.scale + (c.grown - c.scale) * 15 / 16;
        ExpectNear(label.get_scale(), {swollen, swollen, swollen}, 1e-3f);
        // Faded out, it leaves the scene.
        const norv::TrackingPointer alive(&label);
        // The 13th frame takes the second part to 0.203 s and ends it. The label is deleted with
        // it, so from here the reference dangles and the tracking pointer alone may be asked.
        Run(1);
        EXPECT_EQ(alive.get(), nullptr);
    }
}

// Goes through the level rather than the HUD: a tap collects the pair, and the level itself has
// the label shown.
TEST_F(GUIControllerTest, ACollectedChainShowsTheLevelsPointsAtItsMiddle)
{
    Level& level = Play(Still({Monster(300, 300, 1), Monster(380, 300, 1)}));
    Frame();
    level.Tap(300, 300);
    const Log collected = partners_.Lines("collect");
    ASSERT_EQ(collected.size(), 1u) << level_testing::Joined(log());
    // The level is new, so its whole score comes from this one chain and must equal the number on
    // the label.
    const int points = level.GetScore();
    ASSERT_GT(points, 0);
    Text& label = Newest("added_score");
    EXPECT_EQ(text(label.get_text()), "+" + std::to_string(points));
    ExpectNear(label.get_position(), {340, 300, 1});
}

// Half a second is 32 frames, so the first 16 are half the time but about 71 % of the way.
TEST_F(GUIControllerTest, TheScoreCountsToItsValueInHalfASecondEasingOut)
{
    Level& level = Play(Still({}));
    EXPECT_EQ(Score(), "0");
    level.AddScore(12345);
    // Half way in time is sin(pi/4) of the way.
    Run(16);
    // 12345 * 0.70711 is 8729.2, cut down to 8729. The computed text pins the easing, the literal
    // one the grouping of the digits.
    EXPECT_EQ(Score(), FormatNumber(static_cast<int>(12345 * std::sin(3.1415925f / 4))).c_str());
    EXPECT_EQ(Score(), "8,729");
    Run(16);
    EXPECT_EQ(Score(), "12,345");
    EXPECT_EQ(hud().GetShownScore(), 12345);
}

// With the easing the count passes 1 at about the 7th frame and 2 at about the 15th, and gets to 3
// at the 32nd. In the other frames the mark must survive.
TEST_F(GUIControllerTest, TheScoreLabelIsWrittenOnlyWhenTheShownNumberChanges)
{
    Play(Still({}));
    Text& label = Find<Text>("score_label");
    hud().OnScoreChanged(3);
    // A mark the count overwrites only with a new number.
    Log written;
    for (int i = 0; i < 32; ++i) {
        label.set_text(norv::String("-"), false);
        Run(1);
        if (text(label.get_text()) != "-")
            written.push_back(text(label.get_text()));
    }
    EXPECT_EQ(written, (Log{"1", "2", "3"}));
}

// No frame runs between the two calls, so the shown score is still 0 when the second count starts.
TEST_F(GUIControllerTest, TwoScoreChangesInQuickSuccessionCountSideBySide)
{
    Play(Still({}));
    hud().OnScoreChanged(100);
    hud().OnScoreChanged(200);
    Run(16);
    // Both count from 0; the later one writes last.
    EXPECT_EQ(Score(), std::to_string(static_cast<int>(200 * std::sin(3.1415925f / 4))));
    // After 16 frames the counts stand at 70 and 141, and both end in the same frame. The label
    // must finish on 200, so the order of writing has to hold to the last frame.
    Run(16);
    EXPECT_EQ(Score(), "200");
}

TEST_F(GUIControllerTest, ACombosLabelIsTheStringTablesTextWithItsCountAndClimbsAfterAPause)
{
    Play(Still({}));
    hud().ShowCombo({200, 300}, 3);
    Text& label = Newest("BonusLabel");
    EXPECT_TRUE(label.is_visible());
    EXPECT_EQ(text(label.get_text()), "Combo x3");
    EXPECT_EQ(label.get_layout_params().alignment, TextLayoutParams::CENTER);
    ExpectNear(label.get_world_position(), {200, 300, 1});
    EXPECT_TRUE(Running(&label, "ComboAnimation"));
    // The pause is exactly 32 frames, so the label has not moved at its end.
    Run(32);
    ExpectNear(label.get_position(), {200, 300, 1});
    // 1.4 s up by 80, easing in: slow at first.
    Run(40);
    EXPECT_GT(label.get_position().y, 300.0f);
    // Forty frames are 0.625 s of the 1.4 s, or 45 % of the time. An even climb would be at about
    // 336 by now, so the bounds prove the direction and leave the exact curve open.
    EXPECT_LT(label.get_position().y, 340.0f);
    EXPECT_TRUE(label.is_visible());
    // Nearly up, fading out, a frame before it goes.
    Run(49);
    // Frames 33 to 121 are 89 of the climb's 89.6, so the height is still a little short of 380
    // and the tolerance is wide. One more frame would delete the label and leave nothing to look
    // at.
    ExpectNear(label.get_position(), {200, 380, 1}, 1);
    double transparency = 0;
    ASSERT_TRUE(label.get_attribute(norv::Atom("Transparency"), transparency));
    EXPECT_GT(transparency, 0.9);
}

TEST_F(GUIControllerTest, ABombsBonusTextRisesThenSwellsAndFades)
{
    // A blue pair: making the bomb tells the HUD.
    Level& level = Play(Still({Monster(500, 200, 2), Monster(580, 200, 2)}));
    Frame();
    // The bomb is made without a tap, so the test itself fills in the press position, which is
    // where the text is to appear.
    level.GetTurns().GetCurrent().press_position = {500, 200};
    level.MakeBomb(level.GetTurns());
    Text& label = Newest("BonusLabel");
    EXPECT_EQ(text(label.get_text()), "Lightning!");
    ExpectNear(label.get_position(), {500, 200, 1});
    ExpectNear(label.get_scale(), {0.6f, 0.6f, 1});
    EXPECT_EQ(label.get_layout_params().max_width, 400);
    EXPECT_EQ(label.get_layout_params().alignment, TextLayoutParams::CENTER);
    // 1.5 s up by 20 (96 frames), then 0.4 s to 0.8 while fading out.
    Run(96);
    ExpectNear(label.get_position(), {500, 220, 1});
    EXPECT_TRUE(label.is_visible());
    Run(25);
    // 0.4 s are 25.6 frames. After 25 the scale is 0.6 + 0.2 * 0.977 = 0.795, and the 26th would
    // end the animation and the label with it.
    const float swollen = 0.6f + 0.2f * 25 / 25.6f;
    ExpectNear(label.get_scale(), {swollen, swollen, 1}, 1e-3f);
}

// The three kinds last differently: points 52 + 13 = 65 frames, bonus texts 96 + 26 = 122, combos
// 32 + 90 = 122. The common limit of 128 frames covers the longest.
TEST_F(GUIControllerTest, EveryRisingLabelIsGoneWithinTwoSecondsOfItsAppearance)
{
    struct Case {
        const char* name;
        const char* label;
        std::function<void(GUIController&, Level&)> show;
    };
    const Case cases[] = {
        {"points", "added_score",
         [](GUIController& hud, Level& level) {
             hud.ShowScore(std::vector<Shape*>(level.GetShapes().begin(), level.GetShapes().end()), 3000);
         }},
        {"bonus", "BonusLabel",
         [](GUIController& hud, Level&) { hud.ShowBonusText({500, 200}, norv::WString(u"Lightning!")); }},
        {"combo", "BonusLabel", [](GUIController& hud, Level&) { hud.ShowCombo({500, 200}, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps Newest from finding a copy made by the row before.
        NewScene();
        Level& level = Play(Still({Monster(500, 200, 2), Monster(580, 200, 2)}));
        c.show(hud(), level);
        Text& label = Newest(c.label);
        const norv::TrackingPointer alive(&label);
        EXPECT_TRUE(label.is_visible());
        // Deleted once the 2 s are out.
        Run(128);
        EXPECT_EQ(alive.get(), nullptr);
    }
}

TEST_F(GUIControllerTest, ALabelAtTheFieldsEdgeIsMovedInWholeWithRoomForItsRise)
{
    Play(Still({}));
    const float width = Sizes::Instance().GetGameFieldWidth();
    const float height = Sizes::Instance().GetGameFieldHeight();
    struct Case {
        const char* name;
        norv::math::Vector2<float> at;
        float rise;
    };
    // The corners and the middles of the edges; combos rise by 80.
    const Case cases[] = {
        {"left", {0, 300}, 80},         {"right", {width, 300}, 80},     {"bottom", {480, 0}, 80},
        {"top", {480, height}, 80},      {"bottom left", {3, 2}, 80},     {"top right", {width, height}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud().ShowCombo(c.at, 2);
        Text& label = Newest("BonusLabel");
        // The position is the label's centre, so half the text's size on either side gives its
        // box.
        const float half_width = label.get_text_width(label.get_text()) / 2;
        const float half_height = label.get_text_height() / 2;
        // A text with no measured width would fit at the very edge without being moved, and the
        // checks below would prove nothing. The row therefore stops unless the label has a real
        // size.
        ASSERT_GT(half_width, 10.0f);
        const Vector3 at = label.get_world_position();
        EXPECT_GE(at.x - half_width, -1e-3f);
        EXPECT_LE(at.x + half_width, width + 1e-3f);
        EXPECT_GE(at.y - half_height, -1e-3f);
        // The upper bound includes the climb: the highest place a combo may start from is the
        // field's height less 80 and half the text's height.
        EXPECT_LE(at.y + half_height + c.rise, height + 1e-3f);
        // Lets the label finish before the next row. One still rising near the same corner would
        // push the next label up and spoil its position.
        Run(128);
    }
    // A label well inside stays where it was asked for.
    hud().ShowBonusText({480, 300}, norv::WString(u"Lightning!"));
    // A bonus text stands in for the combo here. No other label is alive at this point, so nothing
    // but the edge rule could have moved it.
    ExpectNear(Newest("BonusLabel").get_position(), {480, 300, 1});
}

TEST_F(GUIControllerTest, ALabelThatWouldLandOnARisingOneIsMovedUpByItsHeight)
{
    Level& level = Play(Still({Monster(300, 200, 1), Monster(380, 200, 1)}));
    std::vector<Shape*> chain(level.GetShapes().begin(), level.GetShapes().end());
    hud().ShowScore(chain, 100);
    Text& first = Newest("added_score");
    ExpectNear(first.get_position(), {340, 200, 1});
    // The text's height does not include the label's scale, which is 0.9 for 100 points, so the
    // height on screen is the product.
    const float first_height = first.get_text_height() * first.get_scale().y;
    // The same place again, then a combo beside it that its box reaches.
    hud().ShowScore(chain, 100);
    Text& second = Newest("added_score");
    // A label is shifted by its own height. Both are worth 100 points, so the second one's height
    // equals the first one's.
    ExpectNear(second.get_position(), {340, 200 + first_height, 1}, 1e-3f);
    // The box around (360, 205) overlaps the first label. Moved up once it still meets the second,
    // so the search must go on until the place is free.
    hud().ShowCombo({360, 205}, 2);
    Text& combo = Newest("BonusLabel");
    const float combo_height = combo.get_text_height();
    // Off the first by its own height, then off the second by it again.
    ExpectNear(combo.get_world_position(), {360, 205 + 2 * combo_height, 1}, 1e-3f);
    // Once the first has gone, its place is free again.
    Run(128);
    // The 128 frames have ended the other two labels as well, so the chain's middle is wholly
    // clear.
    hud().ShowScore(chain, 100);
    ExpectNear(Newest("added_score").get_position(), {340, 200, 1});
}

TEST_F(GUIControllerTest, TheLevelClearsTheLogLabelWhenThereIsOne)
{
    Play(Still({}));
    EXPECT_EQ(text(Find<Text>("LogLabel").get_text()), "");
    NewScene();
    // Deleting a node takes it out of the scene. Both labels are optional, so the level must start
    // without them, and clearing the log must do no harm.
    delete &Find("LogLabel");
    delete &Find("ShuffleLabel");
    EXPECT_NO_THROW(Play(Still({})));
    EXPECT_NO_THROW(hud().ClearLog());
}

TEST_F(GUIControllerTest, ItsAnswersToTheLevelFollowTheLevelsManaAndStarGoal)
{
    struct Case {
        int energy;
        int goal;
        bool mana_bar;
        bool monsters_bar;
    };
    // Mana counts as present above zero, so 0 and -5 both hide the bar while 15 shows it. A star
    // goal of 0 hides the monsters bar.
    const Case cases[] = {{100, 0, true, false}, {0, 2, false, true}, {-5, 1, false, true}, {15, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.energy) + " " + std::to_string(c.goal));
        NewScene();
        Level& level = Play(Still({}, c.energy, c.goal));
        EXPECT_EQ(hud().HasManaBar(), c.mana_bar);
        EXPECT_EQ(hud().HasManaBar(), level.HasMana());
        EXPECT_EQ(Find("ManaBar").is_visible(), c.mana_bar);
        EXPECT_EQ(hud().IsMonstersBarEnabled(), c.monsters_bar);
        EXPECT_EQ(Find("MonstersBar").is_visible(), c.monsters_bar);
        EXPECT_EQ(hud().GetCollectedMonsters(), 0);
        // Compares addresses, not values: the controller refers to the level's own parameters, so
        // they have to outlive it.
        EXPECT_EQ(&hud().GetParameters(), &level.GetParameters());
    }
}

TEST_F(GUIControllerTest, TheCurrentControllerIsTheLevelsWhileItLives)
{
    EXPECT_EQ(GUIController::Current(), nullptr);
    Play(Still({}));
    EXPECT_EQ(GUIController::Current(), &hud());
    // Ending the level destroys its HUD, which must take itself out of Current, or the pointer
    // would dangle.
    level_.reset();
    EXPECT_EQ(GUIController::Current(), nullptr);
    // A controller that fails to be made is never current.
    NewScene();
    delete &Find("score_label");
    // C++ runs no destructor for an object whose constructor throws, so a controller registered
    // before the failure would stay current after its memory is gone.
    EXPECT_THROW(MakeHud(Parameters(100, 0)), norv::Gluck);
    EXPECT_EQ(GUIController::Current(), nullptr);
}

// Scene edits: a node taken out, or put back as a plain node of the name.
struct SceneCase {
    const char* name;
    // Puts a plain Node of the same name in the old one's place, so the name is found but the type
    // is wrong.
    bool plain;
    int energy;
    int goal;
    // Empty: made without complaint.
    const char* where;
};

TEST_F(GUIControllerTest, EveryNodeItNeedsIsLookedUpAtOnceAndAMissingOneIsNamed)
{
    const char* const hud = "GUIController::GUIController";
    const char* const mana = "ManaBar::ManaBar";
    const char* const monsters = "MonstersBar::MonstersBar";
    // ManaBar and MonstersBar themselves are needed even when the level uses neither mana nor a
    // star goal. Their inner nodes are needed only when it does, as the rows with 0 show.
    const SceneCase cases[] = {
        {"score_label", false, 100, 1, hud},
        {"added_score", false, 100, 1, hud},
        {"BonusLabel", false, 100, 1, hud},
        {"score_label", true, 100, 1, hud},
        {"BonusLabel", true, 100, 1, hud},
        {"ManaBar", false, 100, 1, mana},
        {"ManaBar", false, 0, 1, mana},
        {"ManaBarSlider", false, 100, 1, mana},
        {"ManaBarBottle", false, 100, 1, mana},
        {"ManaLabel", false, 100, 1, mana},
        {"ManaPointsBar", false, 100, 1, mana},
        {"ManaPointsLabel", false, 100, 1, mana},
        {"ManaLabel", true, 100, 1, mana},
        {"MonstersBar", false, 100, 0, monsters},
        {"Placeholder", false, 100, 1, monsters},
        {"Placeholder", true, 100, 1, monsters},
        // Only what the level uses must be there.
        {"ManaBarSlider", false, 0, 1, ""},
        {"ManaPointsLabel", false, 0, 1, ""},
        {"Placeholder", false, 100, 0, ""},
        {"ShuffleLabel", false, 100, 1, ""},
        {"LogLabel", false, 100, 1, ""},
        {"WinLabel", false, 100, 1, ""},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.plain ? " plain" : "") + " " + std::to_string(c.energy) + " " +
                     std::to_string(c.goal));
        NewScene();
        Node& node = Find(c.name);
        // Read before the deletion, since the replacement has to hang on the same parent.
        Node* parent = node.get_parent();
        delete &node;
        if (c.plain)
            new Node(norv::Atom(c.name), parent);
        try {
            MakeHud(Parameters(c.energy, c.goal));
            // Reached when nothing was thrown, so a row that names a constructor fails here.
            EXPECT_STREQ(c.where, "");
        } catch (const norv::Gluck& gluck) {
            EXPECT_EQ(gluck.get_where(), c.where);
            // A node of the wrong type is reported in the same words as a missing one.
            EXPECT_EQ(gluck.get_what(), norv::String("Node \"") + c.name + "\" not found");
        }
    }
}

TEST_F(GUIControllerTest, TheLevelsStartPassesAMissingNodeOn)
{
    // Still gives the level 100 energy by default, so the mana bar is in use and needs its slider.
    delete &Find("ManaBarSlider");
    try {
        Play(Still({}));
        ADD_FAILURE() << "started without the slider";
    } catch (const norv::Gluck& gluck) {
        EXPECT_EQ(gluck.get_where(), "ManaBar::ManaBar");
        EXPECT_EQ(gluck.get_what(), "Node \"ManaBarSlider\" not found");
    }
}

} // namespace
