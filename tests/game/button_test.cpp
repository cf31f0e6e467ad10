/*
 * Drives one button with simulated mouse input and checks which signals it sends, in what order,
 * and which state it is in when each one comes. The fixture builds the button from XML and writes
 * every signal to a log, so most tests move, press and release the mouse and then compare that
 * log. A full click leaves four entries, while a press that does not become a click leaves two.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/controls/button.h"
#include "norv/animate/animation.h"

namespace game::testing_support {
namespace {

using controls::Button;
using controls::ButtonImpl;

// A button over (0, 0)-(0.5, 0.5) on "knob" with the three states, on the
// pointer's collection; its signals and state switches go to the log.
class ButtonTest : public PointerTest {
protected:
    ButtonTest()
    {
        auto controls = read("<Controls><Button Name='ok' Node='knob'><HitTest><Rectangle Value='0 0 0.5 0.5'/>"
                             "</HitTest>" +
                             button_states() + "</Button></Controls>");
        // The raw pointers are taken before ownership moves into the collection below, and they
        // are used by the tests from then on.
        button = controls::control_cast<Button>(controls.at(0).get());
        impl = &button->GetButtonImpl();
        collection.AddControl(std::move(controls.at(0)));
        impl->Press.connect([this] { note("press"); });
        impl->Release.connect([this] { note("release"); });
        impl->PositionalClick.connect([this](controls::Control* sender, float x, float y) {
            EXPECT_EQ(sender, button);
            note("positional " + std::to_string(x).substr(0, 4) + " " + std::to_string(y).substr(0, 4));
        });
        impl->Click.connect([this](controls::Control* sender) {
            EXPECT_EQ(sender, button);
            note("click");
        });
    }

    // The signal with the state current when it came.
    void note(const std::string& signal)
    {
        // Recording the state as well shows that the button switches state before it signals: a
        // press is already logged in up.
        log.push_back(signal + " [" + text(impl->GetStates()->GetCurrentState().get_name()) + "]");
    }

    Button* button = nullptr;
    ButtonImpl* impl = nullptr;
};

TEST_F(ButtonTest, AClickPressesReleasesAndClicksInOrder)
{
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"press [up]", "release [normal]", "positional 0.25 0.25 [normal]", "click [normal]"}));
}

TEST_F(ButtonTest, DraggedOffItGoesBackToNormalWithoutAClick)
{
    mouse.point(0.25f, 0.25f);
    mouse.press();
    // The point is outside the hit rectangle, which ends at 0.5. Leaving and coming back with the
    // mouse held changes the state but adds no signal, so the final log has a single press and
    // release.
    mouse.point(0.9f, 0.9f);
    EXPECT_EQ(impl->GetStates()->GetCurrentState(), norv::Atom("normal"));
    mouse.point(0.3f, 0.3f);
    EXPECT_EQ(impl->GetStates()->GetCurrentState(), norv::Atom("up"));
    mouse.point(0.9f, 0.9f);
    mouse.release();
    EXPECT_EQ(log, (Log{"press [up]", "release [normal]"}));
}

TEST_F(ButtonTest, DisabledFromItsOwnClickItStaysDisabledAndIsNotHit)
{
    // Connected after the fixture's own handler, so the click is logged and the button is then
    // disabled while its signal is still being sent.
    impl->Click.connect([this](controls::Control*) { impl->SetEnabled(false); });
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(impl->GetStates()->GetCurrentState(), norv::Atom("disable"));
    EXPECT_FALSE(button->IsEnabled());
    log.clear();
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_TRUE(log.empty());

    impl->SetEnabled(true);
    EXPECT_EQ(impl->GetStates()->GetCurrentState(), norv::Atom("normal"));
    // A time of zero or less means that the animation of normal has just been started and has not
    // advanced yet.
    EXPECT_LE(impl->GetStates()->GetCurrentAnimation()->get_time(), 0.0);
    // Enabling an enabled button in "normal" does not replay it.
    button->GetImpl()->Update(0.5);
    impl->SetEnabled(true);
    EXPECT_NEAR(impl->GetStates()->GetCurrentAnimation()->get_time(), 0.5, 0.01);
}

TEST_F(ButtonTest, DisabledWhilePressedItStillReportsTheRelease)
{
    mouse.point(0.25f, 0.25f);
    mouse.press();
    // Only the click is lost: the release still comes, so a listener that reacted to the press
    // gets its counterpart.
    impl->SetEnabled(false);
    mouse.release();
    EXPECT_EQ(log, (Log{"press [up]", "release [disable]"}));
}

TEST_F(ButtonTest, ACancelledPressReturnsToNormalWithoutAClick)
{
    mouse.point(0.25f, 0.25f);
    mouse.press();
    // The cancel itself brings the release, so letting go of the mouse afterwards adds nothing to
    // the log.
    pointer.Cancel(button);
    mouse.point(0.3f, 0.3f);
    mouse.release();
    EXPECT_EQ(log, (Log{"press [up]", "release [normal]"}));
}

TEST_F(ButtonTest, ClicksOutsideTheClickAreaAreIgnored)
{
    impl->SetClickArea(0.0f, 0.0f, 0.1f, 0.1f);
    mouse.point(0.25f, 0.25f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"press [up]", "release [normal]"}));
    log.clear();
    // This is exactly the far corner of the click area, which still counts as inside.
    mouse.point(0.1f, 0.1f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ButtonTest, AClickAreaAwayFromTheOriginTakesOnlyClicksWithinItsOwnBounds)
{
    // The fixture's hit rectangle ends at 0.5, so without widening it most of these points would
    // not even press the button.
    impl->SetHitTestRect(0.0f, 0.0f, 1.0f, 1.0f);
    // The arguments are left, top, width and height: the area spans 0.5 to 0.6 on both axes. The
    // cases miss it on each side and at two corners, so a test that ignored the origin or one of
    // the axes would fail.
    impl->SetClickArea(0.5f, 0.5f, 0.1f, 0.1f);
    const struct {
        float x;
        float y;
        bool clicks;
    } cases[] = {
        {0.55f, 0.55f, true},  {0.45f, 0.45f, false}, {0.65f, 0.65f, false}, {0.45f, 0.55f, false},
        {0.55f, 0.45f, false}, {0.65f, 0.55f, false}, {0.55f, 0.65f, false},
    };
    for (const auto& c : cases) {
        log.clear();
        mouse.point(c.x, c.y);
        mouse.press();
        mouse.release();
        const std::string where = std::to_string(c.x) + " " + std::to_string(c.y);
        EXPECT_EQ(log.size(), c.clicks ? 4u : 2u) << where;
    }
}

} // namespace
} // namespace game::testing_support
