/*
 * Plays scripted mouse events to a pointer input over rectangular controls and compares the lines
 * the controls write into one shared log. A test adds controls, moves the pointer, presses and
 * releases, then checks which callbacks came and in what order, and sometimes the pressed and
 * hover sets as well. The move has to come before the press, because a press reaches only what the
 * pointer has already been moved onto. The log keeps growing across events, so tests empty it
 * before the part they measure.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/properties.h"

namespace game::testing_support {
namespace {

// Sets the property by loading XML into the control's own bag, so the control reads it as it would
// from a document.
void make_exclusive(LoggingControl& control)
{
    // A failed ASSERT returns from this helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(norv::xml::testing_support::load(
        "<Properties><Property Name='ExclusiveHandler' Value='true'/></Properties>", control.GetProperties(),
        "Properties"));
}

// A pressed control keeps getting Move and Release wherever the pointer goes; Leave and Enter come
// before the Move that caused them. A click also needs the release to be over the control: ending
// at 0.8 gives none, while coming back to 0.1 does.
TEST_F(PointerTest, EventOrdersFollowTheDragModel)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> moves;  // after the press
        Log expected;
    };
    const Case cases[] = {
        {"click", {}, {"A Press", "A Release", "A Click"}},
        {"off and back",
         {{0.8f, 0.8f}, {0.1f, 0.1f}},
         {"A Press", "A Leave", "A Move", "A Enter", "A Move", "A Release", "A Click"}},
        {"off", {{0.8f, 0.8f}}, {"A Press", "A Leave", "A Move", "A Release"}},
        {"inside", {{0.2f, 0.2f}}, {"A Press", "A Move", "A Release", "A Click"}},
    };
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    for (const Case& c : cases) {
        // The pointer returns to the same start before the log is emptied, so nothing of the case
        // before leaks into this one.
        mouse.point(0.25f, 0.25f);
        log.clear();
        mouse.press();
        for (const auto& [x, y] : c.moves)
            mouse.point(x, y);
        mouse.release();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// The press decides who takes part. Moving onto A with the button already down gives it neither an
// Enter nor a Release.
TEST_F(PointerTest, APressOverNothingCallsNothing)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(-0.5f, -0.5f);
    mouse.press();
    mouse.point(0.25f, 0.25f);
    mouse.release();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(pointer.GetPressed().empty());
}

// Each phase goes through all the controls, in the order they were added, before the next phase
// starts: both presses, both releases, both clicks.
TEST_F(PointerTest, OverlappingControlsAreAllReachedUnlessOneIsExclusive)
{
    LoggingControl& first = add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    add("B", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press", "B Press", "A Release", "B Release", "A Click", "B Click"}));

    // No move follows, so the second press shows that the property takes effect at the same
    // pointer position. B then gets nothing at all, not even a Release.
    make_exclusive(first);
    log.clear();
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press", "A Release", "A Click"}));
}

// The layer rule does not depend on position: the pointer at 0.25 is far from the high control's
// square at -0.9 to -0.8, yet the low control is not hit.
TEST_F(PointerTest, TheHighestLayerHidesTheLowerOnesEverywhere)
{
    add("low", 0.0f, 0.0f, 0.5f, 0.5f);
    LoggingControl& high = add("high", -0.9f, -0.9f, -0.8f, -0.8f);
    high.SetLayer(1);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_TRUE(log.empty());

    // A disabled or hidden control does not count for the layers either.
    high.SetEnabledFlag(false);
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"low Press", "low Release", "low Click"}));
}

TEST_F(PointerTest, DisabledAndHiddenControlsAreNeverHit)
{
    LoggingControl& disabled = add("disabled", 0.0f, 0.0f, 0.5f, 0.5f);
    // This one stays disabled to the end, so it must be absent from the second check too.
    disabled.SetEnabledFlag(false);
    // Bound to a hidden node through a link.
    auto hidden = std::make_unique<LoggingControl>("hidden", log, 0.0f, 0.0f, 0.5f, 0.5f);
    // The link is set up before the control joins the collection, which then takes ownership of
    // it.
    hidden->SetRootNode(&root);
    hidden->SetLinked(true);
    hidden->SetNodeName("knob");
    // Makes sure the name really found the knob; otherwise hiding the knob would say nothing about
    // this control.
    ASSERT_EQ(hidden->GetNode(), knob);
    knob->set_visible(false);
    collection.AddControl(std::move(hidden));

    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_TRUE(log.empty());

    knob->set_visible(true);
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"hidden Press", "hidden Release", "hidden Click"}));
}

TEST_F(PointerTest, EdgesAreInclusive)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}}) {
        // Going away first makes every corner a real move. Without it the first corner, the
        // origin, would be reported to a pointer that has never moved and would hit nothing.
        mouse.point(0.9f, 0.9f);
        mouse.point(x, y);
        log.clear();
        mouse.press();
        mouse.release();
        // Three lines are one Press, one Release and one Click, so a corner that missed would give
        // 0.
        EXPECT_EQ(log.size(), 3u) << x << ", " << y;
    }
}

// Positions are logged without their fraction, so 0.25 and 0.3 both show as 0. The Release comes
// from the cancel and carries -1000 -1000, outside any control here; the real mouse release
// afterwards adds nothing.
TEST_F(PointerTest, ACancelledPressIsReleasedAtTheFarCornerAndNotClicked)
{
    LoggingControl& a = add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    a.log_positions = true;
    a.act_on = "Move";
    // Cancels from inside A's own Move callback, while the pointer input is still delivering that
    // event.
    a.action = [&] { pointer.Cancel(&a); };
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.point(0.3f, 0.3f);
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press 0 0", "A Move 0 0", "A Release -1000 -1000"}));
}

TEST_F(PointerTest, APointerThatNeverMovedHitsNothing)
{
    // The position starts at the smallest float: a first report of the
    // origin is no move, so nothing is under the pointer yet.
    add("A", -0.5f, -0.5f, 0.5f, 0.5f);
    mouse.point(0.0f, 0.0f);
    mouse.press();
    mouse.release();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, SmallMovesAreNoMoves)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    // A step of 0.00005 is dropped, while 0.0002 from the same start counts; the threshold lies
    // between the two.
    mouse.point(0.25f + 0.00005f, 0.25f);
    EXPECT_EQ(log, (Log{"A Press"}));
    mouse.point(0.25f + 0.0002f, 0.25f);
    // The second axis event of a diagonal move finds the position taken.
    EXPECT_EQ(log, (Log{"A Press", "A Move"}));
}

TEST_F(PointerTest, AConsumedClickIsKeptFromLaterListeners)
{
    Log field;
    LoggingControl& a = add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    const FieldListener level(field);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    // The press passes on; the release that reached a control does not.
    EXPECT_EQ(field, (Log{"Mouse press"}));

    // The release now falls outside A, but A was pressed and so it still reaches A and stays
    // hidden from the field. The press is passed on as before, which makes the second line.
    a.SetConsumesClick(true);
    mouse.press();
    mouse.point(0.9f, 0.9f);
    mouse.release();
    EXPECT_EQ(field, (Log{"Mouse press", "Mouse press"}));

    // A release that reaches no control is the field's.
    field.clear();
    mouse.press();
    mouse.release();
    EXPECT_EQ(field, (Log{"Mouse press", "Mouse release"}));
}

// Events of the second mouse carry the suffix 2. Going from 0.1 to 0.9 takes it off A, yet only a
// Move2 is logged and no Leave.
TEST_F(PointerTest, TheSecondMouseMovesAndPressesButNeverClicks)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    ScriptedMouse second("Mouse2");
    mouse.point(0.25f, 0.25f);
    second.point(0.1f, 0.1f);
    second.press();
    second.point(0.9f, 0.9f);
    second.release();
    EXPECT_EQ(log, (Log{"A Press2", "A Move2", "A Release2"}));
}

TEST_F(PointerTest, ADisabledInputAndOtherDevicesAreIgnored)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    ScriptedMouse other("Joystick");
    other.point(0.25f, 0.25f);
    other.press();
    other.release();
    // The log is not emptied here, so the one check at the end covers both the foreign device and
    // the disabled input.
    pointer.Disable();
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, CallbacksMayRemoveAndDeleteControlsDuringAWalk)
{
    LoggingControl& a = add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    LoggingControl& b = add("B", 0.0f, 0.0f, 0.5f, 0.5f);
    add("C", 0.0f, 0.0f, 0.5f, 0.5f);
    a.act_on = "Press";
    // Deletes B while the press is still on its way to B and C. The walk has to skip B and go on
    // to C, which leaves A and C as the two pressed controls.
    a.action = [&] { collection.RemoveControl(&b).reset(); };
    mouse.point(0.25f, 0.25f);
    mouse.press();
    EXPECT_EQ(log, (Log{"A Press", "C Press"}));
    EXPECT_EQ(pointer.GetPressed().size(), 2u);

    // A control removed while cancelled is not released again.
    log.clear();
    a.act_on = "Click";
    // This action never runs: all releases come before the first click, and C's Release has
    // deleted A by then.
    a.action = [&] {
        a.SetEnabledFlag(false);
    };
    LoggingControl* c = static_cast<LoggingControl*>(collection.FindControl(norv::Atom("C")));
    c->act_on = "Release";
    // After this runs, the reference a is dangling, so the checks below look only at the log and
    // the sets. C alone is left under the pointer.
    c->action = [&] { collection.RemoveControl(&a).reset(); };
    mouse.release();
    EXPECT_EQ(log, (Log{"A Release", "C Release", "C Click"}));
    EXPECT_TRUE(pointer.GetPressed().empty());
    EXPECT_TRUE(pointer.GetHover().size() == 1u);
}

// A cancelled control is normally still owed a Release. Here A cancels itself and is then deleted
// within its own Press callback, so that Release must be dropped rather than sent to a dead
// control.
TEST_F(PointerTest, ARemovedControlLeavesTheCancelList)
{
    LoggingControl& a = add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    a.act_on = "Press";
    a.action = [&] {
        pointer.Cancel(&a);
        collection.RemoveControl(&a).reset();
    };
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press"}));
}

TEST_F(PointerTest, AnotherCollectionStartsAfresh)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    // A local, so it dies before the fixture's pointer input, which by then is attached to the
    // first collection again.
    controls::ControlCollection other;
    pointer.AttachCollection(&other);
    // The sets are emptied silently: the log shows that A gets neither a Leave nor a Release.
    EXPECT_TRUE(pointer.GetPressed().empty());
    mouse.release();
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press"}));
    // Back to the first one: a control removed from it still leaves the sets.
    pointer.AttachCollection(&collection);
    // Attached a second time on purpose: repeating it must not stop removals from reaching the
    // pressed and hover sets.
    pointer.AttachCollection(&collection);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    collection.RemoveControl(collection.FindControl(norv::Atom("A"))).reset();
    EXPECT_TRUE(pointer.GetPressed().empty());
    EXPECT_TRUE(pointer.GetHover().empty());
}

TEST_F(PointerTest, ControlsAddedLaterAreHit)
{
    add("A", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(0.25f, 0.25f);
    // B appears under a resting pointer; the next move finds it along with A.
    add("B", 0.0f, 0.0f, 0.5f, 0.5f);
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press", "B Press", "A Release", "B Release", "A Click", "B Click"}));
}

// With the camera at 120 -40, the centre gives 120 -40. The right edge adds 320, half of 640, and
// makes 440; a quarter of 480 adds 120 to -40 and makes 80. The Leave line shows 0 0 instead of
// the pointer's position.
TEST_F(PointerTest, TheWindowCentreIsTheCamerasPosition)
{
    use_camera("120 -40 -10");
    LoggingControl& a = add("A", 100.0f, -60.0f, 140.0f, -20.0f);
    a.log_positions = true;
    mouse.move_to(0.0, 0.0);
    mouse.press();
    // The right edge, half-way up: x by half the width, y by a quarter of the
    // height.
    mouse.move_to(1.0, -0.5);
    mouse.release();
    EXPECT_EQ(log, (Log{"A Press 120 -40", "A Leave 0 0", "A Move 440 80", "A Release 440 80"}));
}

} // namespace
} // namespace game::testing_support
