// The credits' scrolling on the visits fixture's credits screen, in the game
// on 1/64 s frames; the animation player moves on after each frame, as the
// credits screen's update does.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/controls/control_collection.h"
#include "game/controls/scroll.h"
#include "quobble/menus/credits_scroll.h"
#include "visits_fixture.h"

namespace {

using namespace visits_testing;
using norv::lib3d::node::Node;

class CreditsScrollTest : public VisitsTest {
protected:
    // The game on the credits screen without its backend, the scrolling
    // made here alone.
    void StartCredits(const std::string& content = "800 1800")
    {
        std::string flow = app_.read("data/flow.flow");
        flow.replace(flow.find("Start=\"Splash\""), 14, "Start=\"Credits\"");
        Write("data/flow.flow", flow);
        std::string screen = app_.read("data/menus/credits.screen");
        screen.replace(screen.find("800 1800"), 8, content);
        screen.erase(screen.find(" BackendClass=\"CreditsScreen\""), 29);
        Write("data/menus/credits.screen", screen);
        Start();
        Node& credits = *Current().GetRootNode()->find_node(norv::Atom("Credits"), false);
        credits_ = std::make_unique<CreditsScroll>(Scroll(), credits, Sizes::Instance().GetScale());
    }
    game::controls::ScrollImpl& Scroll() const
    {
        return game::controls::control_cast<game::controls::Scroll>(
                   Current().GetControls().FindControl(norv::Atom("scroll")))
            ->GetScrollImpl();
    }
    void Step()
    {
        Frame();
        AnimationPlayer::Instance().Update(static_cast<float>(step));
        elapsed_ += step;
    }
    void StepTo(double seconds)
    {
        while (elapsed_ < seconds - 1e-9)
            Step();
    }
    float Offset() const { return Scroll().GetOffset().y; }

    std::unique_ptr<CreditsScroll> credits_;
    double elapsed_ = 0;
};

// Scale 0.8: speed 160, the easings over 400 each; start 1200, so T = 7.5 s.
TEST_F(CreditsScrollTest, TheCreditsWaitThenEaseInRunAndEaseOutToTheTop)
{
    StartCredits();
    ASSERT_FLOAT_EQ(Sizes::Instance().GetScale(), 0.8f);
    EXPECT_EQ(credits_->GetStart(), 1200.0f);
    const struct {
        double at;
        float offset;
    } cases[] = {
        {0.0, 1200},  {1.0, 1200},   {1.75, 1200 - 400 * 0.29289322f}, {2.5, 800},
        {6.25, 600},  {10.0, 400},   {10.75, 400 * (1 - 0.70710677f)}, {11.5, 0},
        {12.0, 0},
    };
    for (const auto& c : cases) {
        StepTo(c.at);
        EXPECT_NEAR(Offset(), c.offset, 0.01) << c.at;
    }
    EXPECT_EQ(AnimationPlayer::Instance().Find(credits_.get(), norv::Atom("Credits Animation")), nullptr);
}

TEST_F(CreditsScrollTest, ALeftPressInTheFirstSecondStopsItAndTheTextCanBeDragged)
{
    StartCredits();
    StepTo(0.5);
    // A press and release where no control is.
    game_->MoveTo(400, 100);
    game_->Press();
    game_->Release();
    Step();
    StepTo(4.0);
    EXPECT_EQ(Offset(), 1200.0f);
    EXPECT_EQ(AnimationPlayer::Instance().Find(credits_.get(), norv::Atom("Credits Animation")), nullptr);
    // Dragged 100 units up, the text follows.
    game_->MoveTo(400, 400);
    Step();
    game_->Press();
    Step();
    game_->MoveTo(400, 300);
    Step();
    EXPECT_NEAR(Offset(), 1100.0f, 0.01);
}

TEST_F(CreditsScrollTest, ContentNoTallerThanTheWindowEndsAtOnceAtTheTop)
{
    StartCredits("800 600");
    EXPECT_EQ(credits_->GetStart(), 0.0f);
    StepTo(1.0);
    // The pause, then a frame for each step of no length.
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        EXPECT_EQ(Offset(), 0.0f);
        EXPECT_TRUE(std::isfinite(credits_->GetPosition()));
    }
    EXPECT_EQ(credits_->GetPosition(), 0.0f);
    EXPECT_EQ(AnimationPlayer::Instance().Find(credits_.get(), norv::Atom("Credits Animation")), nullptr);
}

TEST_F(CreditsScrollTest, LeavingTakesTheScrollingOut)
{
    StartCredits();
    StepTo(1.5);
    const void* target = credits_.get();
    ASSERT_NE(AnimationPlayer::Instance().Find(target, norv::Atom("Credits Animation")), nullptr);
    credits_.reset();
    EXPECT_EQ(AnimationPlayer::Instance().Find(target, norv::Atom("Credits Animation")), nullptr);
    const float offset = Offset();
    StepTo(3.0);
    EXPECT_EQ(Offset(), offset);
}

} // namespace
