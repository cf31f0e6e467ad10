// The tutorial script: when hints show and hide, how they appear, and the
// scripts that do not read.

#include <gtest/gtest.h>

#include "game_files.h"
#include "norv/core/gluck.h"
#include "norv/xml/parser/document.h"
#include "quobble/tutorial/tutorial_node.h"
#include "tutorial_fixture.h"

namespace {

using namespace tutorial_testing;

using TutorialScriptTest = TutorialFixture;

// Each Check call runs the script one step, and Lines returns what was logged since the previous
// call. The expected order on a change is the same throughout: the current hint moves on first,
// then the old one is hidden, then the new one is shown.
TEST_F(TutorialScriptTest, TwoHintsShowInTurnAndTheSecondReplacesTheFirstByCrossFade)
{
    Tutorial& tutorial = Script(Hint("a", "MinimumTime=\"3\"", "Value=\"StartLevel\"", "Value=\"Any\"") +
                                Hint("b", "", "Value=\"Any\"", "Value=\"Any\""));
    Check();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/a.scene"}));
    EXPECT_TRUE(Playing(HintAt(0), "ShowTutorialHint"));
    EXPECT_TRUE(tutorial.IsHintShown());

    // The clock stands at 2.9, just short of the minimum time of 3, so the hide action "Any",
    // which would hold at once, is not yet acted on.
    tutorial.AddHintTime(2.9f);
    Check();
    EXPECT_EQ(Lines(), Log{});
    EXPECT_EQ(tutorial.GetCurrent(), &HintAt(0));

    // Exactly 3.0 is enough, so the minimum time is an inclusive bound. The animation player is
    // never updated in this test, so the first scene is made visible by hand before the check that
    // replaces it.
    tutorial.SetClock(3.0f);
    HintAt(0).GetScene()->set_visible(true);
    Check();
    EXPECT_EQ(Lines(), (Log{"current 1", "hidden 0", "shown 1 data/tutorials/b.scene"}));
    EXPECT_TRUE(Playing(HintAt(1), "ShowHintAndHidePrevious"));
    EXPECT_FALSE(Playing(HintAt(1), "ShowTutorialHint"));
    // A hint's show time is the clock at the moment it is shown, here 3, which is what its own
    // minimum time would count from.
    EXPECT_FLOAT_EQ(HintAt(1).show_time, 3.0f);

    // The second hint has no minimum time and goes at the next check, with the clock still at 3.
    // Running out of hints and finishing are two steps: this check only reports "current end", and
    // one more check is needed before IsFinished turns true.
    Check();
    EXPECT_EQ(Lines(), (Log{"current end", "hidden 1"}));
    EXPECT_FALSE(tutorial.IsHintShown());
    EXPECT_FALSE(tutorial.IsFinished());
    Check();
    EXPECT_EQ(Lines(), (Log{"finished"}));
    EXPECT_TRUE(tutorial.IsFinished());
}

TEST_F(TutorialScriptTest, AnEventActionFiresOnlyByItsEventAndNeverWaitsForTheMinimumTime)
{
    // Both hints wait for the same event. The minimum time of 5 is there to be ignored: the clock
    // stays at 0, so if it applied to event actions the second OnClickBottle could not hide the
    // first hint.
    Tutorial& tutorial = Script(Hint("a", "MinimumTime=\"5\"", "Value=\"OnClickBottle\"", "Value=\"OnClickBottle\"") +
                                Hint("b", "", "Value=\"OnClickBottle\"", ""));
    Check();
    EXPECT_EQ(Lines(), Log{});
    tutorial.OnEvent("ManaNotDanger");
    EXPECT_EQ(Lines(), Log{});
    tutorial.OnEvent("OnClickBottle");
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/a.scene"}));
    // A check does not carry out an event action, neither to show the hint above nor to hide it
    // here.
    Check();
    EXPECT_EQ(Lines(), Log{});
    // Hint 0's hide and hint 1's show answer the same event, at clock 0.
    tutorial.OnEvent("OnClickBottle");
    EXPECT_EQ(Lines(), (Log{"current 1", "hidden 0", "shown 1 data/tutorials/b.scene"}));
}

TEST_F(TutorialScriptTest, AHintForEndlessManaIsSkippedFromOneHundredThousandPoints)
{
    // The two rows sit on either side of the limit: 100000 points skip the hint, 99999 still show
    // it. A skip logs only the move to the next hint, with no "hidden 0", because the hint was
    // never reported shown.
    const struct {
        int points;
        Log lines;
        bool scene_visible;
    } cases[] = {
        {100000, {"current 1"}, false},
        {99999, {"shown 0 data/tutorials/a.scene"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        CurrentPlayer().SetPoints(c.points);
        Tutorial& tutorial = Script(Hint("a", "DisableOnEndlessMana=\"true\"", "Value=\"Any\"", "Value=\"Any\"") +
                                    Hint("b", "", "Value=\"OnClickBottle\"", ""));
        // Visible beforehand, so that the false expected in the first row has to come from the
        // skip itself and not from the scene's earlier state.
        HintAt(0).GetScene()->set_visible(true);
        Check();
        // Visibility is read only after a second of animation, so a fade started by the check has
        // had time to act on the scene.
        AnimationPlayer::Instance().Update(1);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(HintAt(0).GetScene()->is_visible(), c.scene_visible);
        EXPECT_EQ(tutorial.IsHintShown(), c.scene_visible);
    }
}

TEST_F(TutorialScriptTest, AHintSkippedForEndlessManaDoesNotFadeInAfterItsPredecessor)
{
    // With enough points for endless mana, the middle hint is skipped within the same check that
    // hides the first. The third waits for an event, so after that check nothing is on screen.
    CurrentPlayer().SetPoints(100000);
    Tutorial& tutorial = Script(Hint("a", "", "Value=\"Any\"", "Value=\"Any\"") +
                                Hint("b", "DisableOnEndlessMana=\"1\"", "Value=\"Any\"", "") +
                                Hint("c", "", "Value=\"OnClickBottle\"", ""));
    Check();
    AnimationPlayer::Instance().Update(1);
    Check();
    // Two more seconds in half-second frames. A cross-fade wrongly started for the skipped hint
    // would have made its scene visible by now.
    for (int frame = 0; frame < 4; ++frame)
        AnimationPlayer::Instance().Update(0.5f);
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/a.scene", "current 1", "hidden 0", "current 2"}));
    EXPECT_FALSE(HintAt(0).GetScene()->is_visible());
    EXPECT_FALSE(HintAt(1).GetScene()->is_visible());
    EXPECT_FALSE(tutorial.IsHintShown());
}

TEST_F(TutorialScriptTest, AfterStepsCountCountsOnlyTheChecksThatReachIt)
{
    // The hint has to stay up for 1 second, and after that its hide action has to be asked twice.
    Tutorial& tutorial =
        Script(Hint("a", "MinimumTime=\"1\"", "Value=\"StartLevel\"", "Value=\"AfterStepsCount\" StepsCount=\"2\""));
    // The first check shows the hint, the next two come at clock 0, before the minimum time, and
    // do not ask the hide action. Had they counted, the count would already be 2 and the first
    // check after the wait would hide the hint.
    Check();
    Check();
    Check();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/a.scene"}));
    // Now the minimum time is reached: the next check is count 1 and changes nothing, the one
    // after is count 2 and hides the hint.
    tutorial.AddHintTime(1);
    Check();
    EXPECT_EQ(Lines(), Log{});
    Check();
    EXPECT_EQ(Lines(), (Log{"current end", "hidden 0"}));
}

TEST_F(TutorialScriptTest, AFastAppearingHintShowsAtOnceAsItsPredecessorFadesOut)
{
    Script(Hint("a", "", "Value=\"Any\"", "Value=\"Any\"") + Hint("b", "FastAppear=\"true\"", "Value=\"Any\"", ""));
    Check();
    AnimationPlayer::Instance().Update(1);
    Check();
    // The "Fast Appear" animation plays on the outgoing hint, not on the one that appears. The new
    // scene is simply visible straight away, without the usual cross-fade, and the old one is gone
    // a second later.
    EXPECT_TRUE(Playing(HintAt(0), "Fast Appear"));
    EXPECT_TRUE(HintAt(1).GetScene()->is_visible());
    EXPECT_FALSE(Playing(HintAt(1), "ShowHintAndHidePrevious"));
    AnimationPlayer::Instance().Update(1);
    EXPECT_FALSE(HintAt(0).GetScene()->is_visible());
}

TEST_F(TutorialScriptTest, AScriptWithoutHintsFinishesAtItsFirstCheckOrEvent)
{
    // The two ways of driving the script are tried in turn, since either may be the first to reach
    // a script with nothing in it. Such a script goes straight to "finished", with no "current
    // end" before it.
    for (const bool by_event : {false, true}) {
        Tutorial& tutorial = Script("<Other/>");
        EXPECT_EQ(tutorial.GetCurrent(), nullptr);
        if (by_event)
            tutorial.OnEvent("OnClickBottle");
        else
            Check();
        EXPECT_EQ(Lines(), (Log{"finished"}));
        EXPECT_TRUE(tutorial.IsFinished());
    }
    // A script that does not exist gives a null pointer and no exception, unlike one that exists
    // but does not read, which throws. A caller has to check for null.
    EXPECT_EQ(Tutorial::Load("missing", field(), controls_), nullptr);
}

TEST_F(TutorialScriptTest, TheStoresReturnHidesTheCurrentHintWhichIsNotShownAgain)
{
    Tutorial& tutorial = Script(Hint("a", "DisableGameActions=\"true\"", "Value=\"Any\"", "Value=\"OnClickBottle\""));
    Check();
    EXPECT_TRUE(tutorial.HintDisablesGameActions());
    // HideHint takes the hint off the screen but leaves it current. Its show action "Any" would
    // hold again at the next check, so the single "shown 0" proves that a hint is shown once only.
    tutorial.HideHint();
    Check();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/a.scene", "hidden 0"}));
    EXPECT_FALSE(tutorial.IsHintShown());
    // Gone already, it is not reported hidden again.
    tutorial.OnEvent("OnClickBottle");
    EXPECT_EQ(Lines(), (Log{"current end"}));
}

// Each kind, in a turn the case sets up; (facts) the level's.
TEST_F(TutorialScriptTest, EveryConditionKindHoldsWhenItsTurnSaysSo)
{
    const auto entry = [](int colour) {
        RemovedShapeEntry removed;
        removed.colour_index = colour;
        return removed;
    };
    // Rows come in pairs or groups around a limit. Five removed shapes satisfy
    // ShapesCollectedForMonster and four do not; six with a bomb exploded do not either. Mana
    // danger holds at 15 but not at 15.5, and not at 0 while the second fact is false. The name
    // "anY" never matches, as kinds are case-sensitive.
    const struct {
        const char* action;
        // Turns already ended before the one being judged. StartLevel holds at 0 and fails at 1.
        int turns;
        int collected;
        int born;
        int removed;
        // Colour of the first removed shape only; further ones get -1. A condition with Color -1,
        // or with no Color, accepts whichever colour this is.
        int first_colour;
        int bombs;
        TutorialLevelFacts facts;
        bool holds;
    } cases[] = {
        {"Value=\"StartLevel\"", 0, 0, 0, 0, -1, 0, {}, true},
        {"Value=\"StartLevel\"", 1, 0, 0, 0, -1, 0, {}, false},
        {"Value=\"FinishLevel\"", 0, 0, 0, 0, -1, 0, {true, false, 0}, true},
        {"Value=\"FinishLevel\"", 0, 0, 0, 0, -1, 0, {}, false},
        {"Value=\"PreviousHintHide\"", 3, 0, 0, 0, -1, 0, {}, true},
        {"Value=\"Any\"", 0, 0, 0, 0, -1, 0, {}, true},
        {"Value=\"CollectMonster\"", 0, 1, 0, 1, 2, 0, {}, true},
        {"Value=\"CollectMonster\"", 0, 0, 0, 1, 2, 0, {}, false},
        {"Value=\"CollectMonster\" Color=\"2\"", 0, 1, 0, 1, 2, 0, {}, true},
        {"Value=\"CollectMonster\" Color=\"3\"", 0, 1, 0, 1, 2, 0, {}, false},
        {"Value=\"CollectMonster\" Color=\"-1\"", 0, 1, 0, 1, 2, 0, {}, true},
        {"Value=\"CreateMonster\"", 0, 0, 1, 0, -1, 0, {}, true},
        {"Value=\"CreateMonster\"", 0, 0, 0, 0, -1, 0, {}, false},
        {"Value=\"ShapesCollectedForMonster\"", 0, 0, 0, 5, -1, 0, {}, true},
        {"Value=\"ShapesCollectedForMonster\"", 0, 0, 0, 4, -1, 0, {}, false},
        {"Value=\"ShapesCollectedForMonster\"", 0, 0, 0, 6, -1, 1, {}, false},
        {"Value=\"AfterStepsCount\" StepsCount=\"1\"", 0, 0, 0, 0, -1, 0, {}, true},
        {"Value=\"AfterStepsCount\"", 0, 0, 0, 0, -1, 0, {}, true},
        {"Value=\"ManaDanger\"", 0, 0, 0, 0, -1, 0, {false, true, 15}, true},
        {"Value=\"ManaDanger\"", 0, 0, 0, 0, -1, 0, {false, true, 15.5f}, false},
        {"Value=\"ManaDanger\"", 0, 0, 0, 0, -1, 0, {false, false, 0}, false},
        {"Value=\"anY\"", 0, 0, 0, 0, -1, 0, {}, false},
        {"Value=\"OnClickBottle\"", 0, 0, 0, 0, -1, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // A new tracker for each row, so no finished turn or removed shape carries over. Ending
        // the turns comes first, because the record filled in below has to be that of the turn
        // left current afterwards.
        TurnTracker turns(nullptr);
        for (int turn = 0; turn < c.turns; ++turn)
            turns.EndTurn();
        TurnRecord& record = turns.GetCurrent();
        record.monsters_collected = c.collected;
        record.monsters_born = c.born;
        record.bombs_exploded = c.bombs;
        for (int removed = 0; removed < c.removed; ++removed)
            record.removed_shapes.push_back(entry(removed == 0 ? c.first_colour : -1));
        const std::string xml = std::string("<ShowAction ") + c.action + "/>";
        const norv::xml::parser::Document document(xml.data(), static_cast<int>(xml.size()));
        // The condition is made afresh for each row, which matters for AfterStepsCount: it counts
        // its own checks. With a count of 1, or none given, it holds at the very first.
        const std::unique_ptr<TutorialCondition> condition = MakeTutorialCondition(document.GetRoot());
        EXPECT_EQ(condition->Check(turns, c.facts), c.holds);
        // The name is the attribute as written, even for a kind that is not known or that only
        // answers an event. Those two still give a condition object, one whose Check is false.
        EXPECT_EQ(condition->GetName(), norv::Atom(document.GetRoot().GetAttribute("Value")));
    }
}

// Blue (2) went first, then red (0): the turn is the blue one's.
TEST_F(TutorialScriptTest, ACollectMonsterColourIsTheTurnsFirstRemovedShapes)
{
    TurnTracker turns(nullptr);
    TurnRecord& record = turns.GetCurrent();
    record.monsters_collected = 1;
    for (int colour : {2, 0}) {
        RemovedShapeEntry removed;
        removed.colour_index = colour;
        record.removed_shapes.push_back(removed);
    }
    const struct {
        const char* colour;
        bool holds;
    } cases[] = {{"2", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        const std::string xml = std::string("<ShowAction Value=\"CollectMonster\" Color=\"") + c.colour + "\"/>";
        const norv::xml::parser::Document document(xml.data(), static_cast<int>(xml.size()));
        EXPECT_EQ(MakeTutorialCondition(document.GetRoot())->Check(turns, {}), c.holds);
    }
}

TEST_F(TutorialScriptTest, AScriptThatDoesNotReadNamesItselfAndTheReason)
{
    const std::string file = "data/tutorials/bad.tutorial";
    // Hints are numbered from 0 in the messages, so a fault after one good hint reads "Hint 1".
    // The words "inf" and "nan" are refused as minimum times like any other text, and an empty
    // Scene gives the same message as an absent one.
    const struct {
        std::string script;
        std::string what;
    } cases[] = {
        {"<Tutorial><Hint", "error parsing resource"},
        {"", "error parsing resource"},
        {"<T>" + Hint("a", "DisableOnEndlessMana=\"maybe\"", "", "") + "</T>",
         "Hint 0: \"DisableOnEndlessMana\" is not a boolean: \"maybe\""},
        {"<T>" + Hint("a", "FastAppear=\"2\"", "", "") + "</T>", "Hint 0: \"FastAppear\" is not a boolean: \"2\""},
        {"<T>" + Hint("a", "", "", "") + Hint("b", "DisableGameActions=\"x\"", "", "") + "</T>",
         "Hint 1: \"DisableGameActions\" is not a boolean: \"x\""},
        {"<T>" + Hint("a", "MinimumTime=\"soon\"", "", "") + "</T>", "Hint 0: \"MinimumTime\" is not a number: \"soon\""},
        {"<T>" + Hint("a", "MinimumTime=\"inf\"", "", "") + "</T>", "Hint 0: \"MinimumTime\" is not a number: \"inf\""},
        {"<T>" + Hint("a", "MinimumTime=\"nan\"", "", "") + "</T>", "Hint 0: \"MinimumTime\" is not a number: \"nan\""},
        {"<T>" + Hint("a", "", "Value=\"CollectMonster\" Color=\"red\"", "") + "</T>",
         "Hint 0: \"Color\" is not an integer: \"red\""},
        {"<T>" + Hint("a", "", "", "Value=\"AfterStepsCount\" StepsCount=\"two\"") + "</T>",
         "Hint 0: \"StepsCount\" is not an integer: \"two\""},
        {"<T><Hint Scene=\"\"/></T>", "Hint 0: no \"Scene\""},
        {"<T><Hint><ShowAction Value=\"Any\"/></Hint></T>", "Hint 0: no \"Scene\""},
        {"<T>" + Hint("none", "", "", "") + "</T>",
         "Hint 0: scene \"data/tutorials/none.scene\" does not load: error parsing resource"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Write(file, c.script);
        // Counted before the load, because a failed load has to leave the field as it was and
        // register no blocker, even when an earlier hint in the script was good.
        const std::size_t children = field()->get_children().size();
        ExpectBadResource([this] { Tutorial::Load("bad", field(), controls_); }, "Tutorial::Load", c.what, file);
        EXPECT_EQ(field()->get_children().size(), children);
        EXPECT_EQ(controls_.FindControl(Tutorial::BlockerName()), nullptr);
    }
}

TEST_F(TutorialScriptTest, AScriptHoldsAtMostAThousandHints)
{
    std::string hints;
    // The limit itself is still allowed: exactly max_hints hints load, and only the one added
    // below is refused.
    for (std::size_t i = 0; i < Tutorial::max_hints; ++i)
        hints += Hint("a", "", "", "");
    EXPECT_EQ(Script(hints).GetHints().size(), Tutorial::max_hints);
    // The first tutorial is destroyed before the counts are taken, so nothing its destruction does
    // can fall between the two readings being compared.
    tutorial_.reset();

    // One more, and no hint's scene is loaded at all.
    Write("data/tutorials/long.tutorial", "<Tutorial>" + hints + Hint("a", "", "", "") + "</Tutorial>");
    const std::size_t children = field()->get_children().size();
    const std::size_t controls = controls_.GetControls().size();
    ExpectBadResource([this] { Tutorial::Load("long", field(), controls_); }, "Tutorial::Load",
                      "More than 1000 hints", "data/tutorials/long.tutorial");
    EXPECT_EQ(field()->get_children().size(), children);
    EXPECT_EQ(controls_.GetControls().size(), controls);
}

} // namespace

namespace {

using namespace tutorial_testing;

class TutorialBlockerTest : public TutorialFixture {
protected:
    // Emits the button's click signal directly, so no pointer position is needed. Script has to be
    // called first, since tutorial_ is dereferenced here.
    void ClickBlocker() const { tutorial_->GetBlocker().GetButtonImpl().Click.emit(&tutorial_->GetBlocker()); }
};

TEST_F(TutorialBlockerTest, TheBlockerCoversTheBoxAndItsClickHidesTheHintWithoutAdvancing)
{
    Tutorial& tutorial = Script(Hint("boxed", "", "Value=\"Any\"", "Value=\"OnClickBottle\"") +
                                Hint("a", "", "Value=\"Any\"", ""));
    // The blocker exists from loading on, registered among the controls under its own name. It has
    // no node, yet consumes clicks, and stays disabled until a hint with a box is shown.
    game::controls::Button& blocker = tutorial.GetBlocker();
    EXPECT_EQ(controls_.FindControl(Tutorial::BlockerName()), &blocker);
    EXPECT_EQ(blocker.GetImpl()->GetNode(), nullptr);
    EXPECT_TRUE(blocker.GetImpl()->ConsumesClick());
    EXPECT_FALSE(blocker.IsEnabled());

    Check();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/boxed.scene", "blocker 100 200 32 28"}));
    EXPECT_TRUE(blocker.IsEnabled());
    const game::controls::SetRect& rect = blocker.GetImpl()->GetSetRect();
    const auto* frame = dynamic_cast<TutorialNode*>(HintAt(0).GetScene()->find_node(norv::Atom("Frame"), true));
    // The cast gives null if the scene has no "Frame" node or it is of another type, so the test
    // has to stop here before reading the box.
    ASSERT_NE(frame, nullptr);
    // The rectangle is the frame's box in world coordinates: its origin gives the 100 and 200 of
    // the logged line, its width and height the 32 and 28.
    const norv::math::Vector3<float> origin = frame->GetBoxOrigin()->get_world_position();
    EXPECT_EQ((std::vector<float>{rect.x, rect.y, rect.width, rect.height}),
              (std::vector<float>{origin.x, origin.y, frame->GetWidth(), frame->GetHeight()}));

    ClickBlocker();
    EXPECT_EQ(Lines(), (Log{"hidden 0"}));
    EXPECT_FALSE(blocker.IsEnabled());
    EXPECT_FALSE(tutorial.IsHintShown());
    EXPECT_EQ(tutorial.GetCurrent(), &HintAt(0));
    // Hidden by the click, it is not shown again; its event still moves on.
    Check();
    EXPECT_EQ(Lines(), Log{});
    // The event moves on to the second hint but does not show it: that hint's show action is
    // "Any", which a check answers and an event does not.
    tutorial.OnEvent("OnClickBottle");
    EXPECT_EQ(Lines(), (Log{"current 1"}));
}

TEST_F(TutorialBlockerTest, AHintHiddenByAClickIsReportedHiddenOnceWhenTheNextOneReplacesIt)
{
    // Here the first hint's hide action is "Any", so a check moves the script on after the click.
    // The click has already reported "hidden 0", and the check must not log it again.
    Script(Hint("boxed", "", "Value=\"Any\"", "Value=\"Any\"") + Hint("a", "", "Value=\"Any\"", ""));
    Check();
    ClickBlocker();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/boxed.scene", "blocker 100 200 32 28", "hidden 0"}));
    Check();
    EXPECT_EQ(Lines(), (Log{"current 1", "shown 1 data/tutorials/a.scene"}));
}

// The pause panel and its dialog lie over the box: while paused the blocker
// takes no clicks, a box shown then included, and it takes them again after.
TEST_F(TutorialBlockerTest, ThePauseTurnsTheBlockerOffUntilTheGameGoesOn)
{
    Tutorial& tutorial = Script(Hint("boxed", "", "Value=\"Any\"", "Value=\"OnClickBottle\"") +
                                Hint("boxed", "", "Value=\"OnClickBottle\"", ""));
    const game::controls::Button& blocker = tutorial.GetBlocker();
    Check();
    // Pausing affects only the blocker. The hint stays on screen and still counts as shown.
    tutorial.SetPaused(true);
    EXPECT_FALSE(blocker.IsEnabled());
    EXPECT_TRUE(tutorial.IsHintShown());
    tutorial.SetPaused(false);
    EXPECT_TRUE(blocker.IsEnabled());

    // The event reaches the script during the pause: the second boxed hint becomes current and is
    // shown, which would normally enable the blocker. It has to stay off until the pause ends,
    // then come on for the new box.
    tutorial.SetPaused(true);
    tutorial.OnEvent("OnClickBottle");
    EXPECT_EQ(tutorial.GetCurrent(), &HintAt(1));
    EXPECT_TRUE(tutorial.IsHintShown());
    EXPECT_FALSE(blocker.IsEnabled());
    tutorial.SetPaused(false);
    EXPECT_TRUE(blocker.IsEnabled());

    // A hidden hint leaves it off after the pause.
    ClickBlocker();
    tutorial.SetPaused(true);
    tutorial.SetPaused(false);
    EXPECT_FALSE(blocker.IsEnabled());
}

TEST_F(TutorialBlockerTest, ABoxlessHintAfterABoxedOneLeavesTheBlockerOff)
{
    Tutorial& tutorial =
        Script(Hint("boxed", "", "Value=\"Any\"", "Value=\"Any\"") + Hint("a", "", "Value=\"Any\"", ""));
    Check();
    Check();
    EXPECT_EQ(Lines(), (Log{"shown 0 data/tutorials/boxed.scene", "blocker 100 200 32 28", "current 1", "hidden 0",
                            "shown 1 data/tutorials/a.scene"}));
    // The blocker follows the box and not the hint: a hint is on screen, but without a box there
    // is nothing to cover, and no second "blocker" line is logged.
    EXPECT_FALSE(tutorial.GetBlocker().IsEnabled());
    EXPECT_TRUE(tutorial.IsHintShown());
}

TEST_F(TutorialBlockerTest, AFrameAtlasThatDoesNotReadGivesItsOwnError)
{
    // The script and the hint's scene are left readable, and only the atlas is spoiled, by a width
    // that is not a number.
    Write("data/tutorials/frame.atlas", "<Atlas><Frame Name=\"cornerLB\" Width=\"wide\" Height=\"4\"/></Atlas>");
    Write("data/tutorials/script.tutorial", "<T>" + Hint("boxed", "", "", "") + "</T>");
    try {
        Tutorial::Load("script", field(), controls_);
        ADD_FAILURE() << "the atlas's error was not thrown";
    } catch (const norv::GluckBadResource& error) {
        // The error has to name the atlas, the file at fault, and not the script that led to it. A
        // missing scene is different: there the script is named and the scene appears in the
        // message.
        EXPECT_EQ(error.get_resource(), norv::FilesystemString("data/tutorials/frame.atlas", true));
    }
}

} // namespace
