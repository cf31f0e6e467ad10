/*
 * Checks the mana bar on a played level: its danger look, the counting label and fill, the
 * player's points beside it, pouring points into mana, and the flight of a collected bottle. Mana
 * reaches the bar either through the level's value, which also moves the level and its tutorial,
 * or straight through OnManaChanged, which tests the bar alone. Changes of state are checked at
 * once, while shown numbers need frames: 32 for the mana and 26 for the points. What the bar reads
 * at its making, such as points and font, is set before Play.
 */
#include "quobble/screen/mana_bar.h"

#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "quobble/play/bottle_shape.h"

namespace {

using namespace hud_testing;
using level_testing::Monster;
using Vector3 = norv::math::Vector3<float>;

class ManaBarTest : public HudFixture {
protected:
    // Asks the playing level's HUD, so it works only after Play. The nodes below are looked up
    // afresh on each call and so stay right after NewScene.
    ManaBar& bar() { return hud().GetManaBar(); }
    Sprite& slider() { return Find<Sprite>("ManaBarSlider"); }
    Text& label() { return Find<Text>("ManaLabel"); }
    Text& points() { return Find<Text>("ManaPointsLabel"); }
    std::string Label() { return text(label().get_text()); }
    Vector3 LabelColour()
    {
        Vector3 colour;
        label().get_attribute(norv::Atom("Color"), colour);
        return colour;
    }
    // The slider's atlas is two 200 x 20 frames stacked: "mana_fill" on top,
    // "mana_fill_danger" below it (texture v grows upwards).
    bool ShowsDangerFrame()
    {
        Realise();
        // The frames meet at v = 0.5. A corner that reads 1 on the upper frame and at most 0.5 on
        // the lower one is told apart by the value halfway, 0.75.
        return slider().get_record().texture_coordinates[1].y < 0.75f;
    }
    // The level's mana as the level hands it on: the HUD is bound to it.
    void SetMana(float mana) { level_->GetManaValue().Set(mana); }
};

TEST_F(ManaBarTest, TheDangerLookAndMusicComeAtFifteenAndGoAboveIt)
{
    partners_.with_tutorial = true;
    // Starts one above the border, so the first step to 15 is the first entry into danger.
    Play(Still({}, 16));
    Run(32);
    EXPECT_EQ(Label(), "16/100");
    EXPECT_FALSE(bar().IsInDanger());
    EXPECT_FALSE(ShowsDangerFrame());
    struct Step {
        float mana;
        bool danger;
        // The music asked for in the step; empty for none.
        const char* music;
        // What the level did in the step, in the tutorial's log.
        const char* level;
    };
    // 14 and 15.01 stay on their side of the border and must ask for nothing again. The second
    // fall to 15 brings the music back but not the tutorial, which is loaded the first time only.
    const Step steps[] = {
        {15.0f, true, "data/music/danger_theme", "tutorial load mana_danger"},
        {14.0f, true, "", ""},
        {15.5f, false, "data/music/main_theme", "tutorial event ManaNotDanger"},
        {15.01f, false, "", ""},
        {15.0f, true, "data/music/danger_theme", ""},
        {60.0f, false, "data/music/main_theme", "tutorial event ManaNotDanger"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mana);
        // Both logs are emptied so that a step is judged by its own effects.
        music.clear();
        log().clear();
        SetMana(step.mana);
        // Checked before any frame has run: danger follows the new mana itself, not the number
        // still counting towards it.
        EXPECT_EQ(bar().IsInDanger(), step.danger);
        EXPECT_EQ(music, std::string(step.music).empty() ? Log{} : Log{step.music});
        if (*step.level != '\0')
            EXPECT_TRUE(level_testing::InOrder(log(), {step.level})) << level_testing::Joined(log());
        else
            EXPECT_TRUE(partners_.Lines("tutorial").empty()) << level_testing::Joined(log());
        EXPECT_EQ(Running(&slider(), "DangerAnimation"), step.danger);
        EXPECT_EQ(Running(&label(), "LabelDangerAnimation"), step.danger);
        EXPECT_EQ(ShowsDangerFrame(), step.danger);
        ExpectNear(LabelColour(), step.danger ? Vector3{1, 0.3f, 0.3f} : Vector3{1, 1, 1});
        // Twenty frames are 0.3125 s, less than a count takes, so the next change arrives while
        // the label is still counting.
        Run(20);
    }
    // Back to normal, the pulses leave the slider and label as they were.
    // (Drawing keeps a sprite's transparency at 0.0001 at least.)
    EXPECT_NEAR(slider().get_transparency(), 0.0, 1e-4);
    ExpectNear(label().get_scale(), {1, 1, 1});
    EXPECT_TRUE(player().Find(&slider(), norv::Atom("DangerAnimation")) == nullptr);
}

// Ten is below the border at the start, so the pulses must run without any change of mana.
TEST_F(ManaBarTest, TheDangerPulsesLoop)
{
    Play(Still({}, 10));
    const BaseAnimation* pulse = player().Find(&slider(), norv::Atom("DangerAnimation"));
    const BaseAnimation* label_pulse = player().Find(&label(), norv::Atom("LabelDangerAnimation"));
    ASSERT_NE(pulse, nullptr);
    ASSERT_NE(label_pulse, nullptr);
    EXPECT_TRUE(pulse->IsLooping());
    EXPECT_TRUE(label_pulse->IsLooping());
    // Three seconds on, a pulse that did not loop would have had ample time to end.
    Run(3 * 64);
    EXPECT_TRUE(Running(&slider(), "DangerAnimation"));
}

TEST_F(ManaBarTest, TheLabelAndFillCountToTheManaInHalfASecond)
{
    Play(Still({}, 100));
    // The level's start counts the bar up from 0.
    Run(16);
    // Half the time gives half the value: the mana counts evenly, unlike the eased score.
    EXPECT_EQ(Label(), "50/100");
    Run(16);
    EXPECT_EQ(Label(), "100/100");
    EXPECT_FLOAT_EQ(slider().get_scale().x, 1.0f);
    struct Step {
        float mana;
        const char* label;
        float fill;
        // A drop flashes the fill.
        bool highlight;
    };
    // The label cuts fractions off, so 37.9 reads 37 and 0.5 reads 0, while the fill keeps them.
    // 140 is held to 100, and as a rise from 37.9 it must not flash.
    const Step steps[] = {
        {37.9f, "37/100", 0.379f, true},
        {140.0f, "100/100", 1.0f, false},
        {0.5f, "0/100", 0.005f, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mana);
        bar().OnManaChanged(step.mana);
        EXPECT_EQ(Running(&slider(), "Highlight"), step.highlight);
        Run(32);
        EXPECT_EQ(Label(), step.label);
        EXPECT_NEAR(slider().get_scale().x, step.fill, 1e-5f);
        EXPECT_FLOAT_EQ(bar().GetShownMana(), std::min(step.mana, 100.0f));
        // With the frames above this makes a full second, enough for the flash to end before the
        // next row asks whether one is running.
        Run(32);
    }
}

TEST_F(ManaBarTest, AChangeToTheShownManaCountsNothing)
{
    Play(Still({}, 80));
    Run(32);
    // Exact equality matters: if a count stopped just beside its target, the same mana would look
    // like a change.
    ASSERT_EQ(bar().GetShownMana(), 80.0f);
    label().set_text(norv::String("-"), false);
    bar().OnManaChanged(80.0f);
    EXPECT_FALSE(Running(&slider(), "Highlight"));
    Run(32);
    // The mark is still there, so no count has written to the label.
    EXPECT_EQ(Label(), "-");
}

TEST_F(ManaBarTest, ThePointsShowBesideTheBottleAndEndlessPointsShowATurnedEight)
{
    // Digits one unit wide, so the bar behind them is measured.
    Write("data/fonts/digits.font", "<Font><Letter Code='56' Width='1' BaseWidth='1'/>"
                                    "<Letter Code='57' Width='1' BaseWidth='1'/><Letter Code='52' Width='1' "
                                    "BaseWidth='1'/><Letter Code='48' Width='1' BaseWidth='1'/></Font>");
    // The codes in the font are those of 8, 9, 4 and 0, the digits the rows show. The bar's scale
    // is the text's width / 25 + 0.5, so 40 gives 0.58, 99999 gives 0.7 and a lone 8 gives 0.54.
    struct Case {
        int points;
        const char* text;
        float turn;
        float height;
        float bar;
    };
    // 99999 is the last number written out. From 100000 the points count as endless and show as an
    // 8 turned by a quarter and stretched to 1.35.
    const Case cases[] = {
        {40, "40", 0, 1, 2.0f / 25 + 0.5f},
        {99999, "99999", 0, 1, 5.0f / 25 + 0.5f},
        {100000, "8", std::numbers::pi_v<float> / 2, 1.35f, 1.0f / 25 + 0.5f},
        {4000000, "8", std::numbers::pi_v<float> / 2, 1.35f, 1.0f / 25 + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        NewScene();
        // The new scene brings its own font back, so it is set again for each row, and before Play
        // makes the bar that measures the text.
        points().set_font("data/fonts/digits.font");
        CurrentPlayer().SetPoints(c.points);
        Play(Still({}));
        EXPECT_EQ(text(points().get_text()), c.text);
        ExpectNear(points().get_rotation(), {0, 0, c.turn});
        ExpectNear(points().get_scale(), {1, c.height, 1});
        ExpectNear(Find("ManaPointsBar").get_scale(), {c.bar, 1, 1});
    }
}

TEST_F(ManaBarTest, PouringTakesThePointsAtOnceCountsThemDownAndFillsTheLevel)
{
    CurrentPlayer().SetPoints(40);
    Level& level = Play(Still({}, 80));
    Run(32);
    log().clear();
    bar().Pour(15);
    EXPECT_EQ(CurrentPlayer().GetPoints(), 25);
    EXPECT_EQ(level.GetMana(), 95.0f);
    EXPECT_EQ(partners_.Lines("mana"), Log{"mana 95"});
    // The player has paid already, but the label still shows the old number and counts down from
    // it.
    EXPECT_EQ(text(points().get_text()), "40");
    // 0.4 s down to 25 (26 frames reach it).
    Run(13);
    // Thirteen frames are 0.203 s of 0.4 s: 40 - 15 * 0.508 = 32.4, shown as 32.
    EXPECT_EQ(text(points().get_text()), "32");
    Run(13);
    EXPECT_EQ(text(points().get_text()), "25");
    Run(32);
    EXPECT_EQ(Label(), "95/100");
}

TEST_F(ManaBarTest, EndlessPointsPourWithoutGrowingLess)
{
    CurrentPlayer().SetPoints(100000);
    Level& level = Play(Still({}, 80));
    // The file asks for 80, but with endless points the level starts full.
    EXPECT_EQ(level.GetMana(), 100.0f);
    // Lowered first, since a full bar would leave no room to see the 15 arrive.
    SetMana(50);
    bar().Pour(15);
    EXPECT_EQ(CurrentPlayer().GetPoints(), 100000);
    EXPECT_EQ(level.GetMana(), 65.0f);
    Run(32);
    EXPECT_EQ(text(points().get_text()), "8");
}

TEST_F(ManaBarTest, RefreshingThePointsStopsARunningCount)
{
    CurrentPlayer().SetPoints(40);
    Play(Still({}));
    bar().Pour(15);
    Run(3);
    // Points bought meanwhile.
    CurrentPlayer().SetPoints(60);
    bar().RefreshPoints();
    EXPECT_EQ(text(points().get_text()), "60");
    Run(32);
    // The pour's count would have ended on 25 within these frames. That 60 still stands shows it
    // was stopped, not just overwritten once.
    EXPECT_EQ(text(points().get_text()), "60");
}

TEST_F(ManaBarTest, ACollectedBottleFliesIntoTheBarAndTheBarsBottleGlows)
{
    Level& level = Play(Still({{"Bottle", "data/monsters/m/LifePowerup/0", 300, 300}, Monster(380, 300, 1)}));
    Frame();
    auto* shape = dynamic_cast<BottleShape*>(level.GetShapes().front());
    ASSERT_NE(shape, nullptr);
    Node* bottle = shape->GetBottle();
    // Noted before the tap, because collecting the shape starts the flight.
    const Vector3 from = bottle->get_world_position();
    Sprite& mana_bar = Find<Sprite>("ManaBar");
    const std::size_t children = mana_bar.get_children().size();
    level.Tap(300, 300);
    ASSERT_EQ(mana_bar.get_children().size(), children + 1);
    // A new child goes last, so this is the flying copy and not one of the bar's own nodes.
    Node& copy = *mana_bar.get_children().back();
    EXPECT_NE(&copy, bottle);
    EXPECT_FALSE(copy.get_ignore_parent());
    // The copy hangs on the bar but starts where the bottle was seen; only its depth changes, to
    // 2.5.
    ExpectNear(copy.get_world_position(), {from.x, from.y, 2.5f});
    EXPECT_TRUE(Running(&copy, "move"));
    EXPECT_TRUE(Running(&Find("ManaBarBottle"), "bottle"));
    // A second into the bar's frame at (140, -35) beside the bottle.
    Run(64);
    ExpectNear(copy.get_position(), {140, -35, -0.1f});
    EXPECT_TRUE(copy.is_visible());
    // Then a highlight and a half-second fade out.
    Run(64 + 40);
    // Hidden but not deleted, so the reference may still be used, unlike that of a rising label.
    EXPECT_FALSE(copy.is_visible());
    EXPECT_FALSE(Running(&copy, "move"));
}

} // namespace
