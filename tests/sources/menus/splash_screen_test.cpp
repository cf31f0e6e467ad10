// The splash and the loading screen in the game on the visits' program
// folder, on 1/64 s frames.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/node/sprite.h"
#include "quobble/menus/loading_screen.h"
#include "quobble/menus/splash_screen.h"
#include "visits_fixture.h"

namespace {

using namespace visits_testing;
using norv::lib3d::node::Sprite;

class SplashTest : public VisitsTest {
protected:
    // The logos the splash made, in showing order (the prototype is not one).
    std::vector<Sprite*> Logos() const
    {
        std::vector<Sprite*> logos;
        for (norv::lib3d::node::Node* child : Current().GetRootNode()->get_children()) {
            auto* sprite = norv::lib3d::node::node_cast<Sprite>(child);
            if (sprite != nullptr && child->get_name() == norv::Atom("logo_prototype"))
                logos.push_back(sprite);
        }
        if (!logos.empty())
            logos.erase(logos.begin());
        return logos;
    }
    // Each logo as "hidden" or its transparency.
    std::vector<std::string> Looks() const
    {
        std::vector<std::string> looks;
        for (const Sprite* logo : Logos()) {
            char look[16];
            std::snprintf(look, sizeof look, "%.3f", logo->get_transparency());
            looks.push_back(logo->is_visible() ? look : "hidden");
        }
        return looks;
    }
    double Elapsed() const { return CurrentAs<SplashScreen>().GetElapsed(); }
    // Off the world's origin, where the pointer counts as resting before
    // its first move.
    void ClickSplash() { ClickAt(100, 50); }
    // The splash's time after the frames run so far.
    void RunTo(double seconds) { Run(Frames(seconds - Elapsed())); }
    // A third logo makes the splash show it too.
    void AddLogoThree() const
    {
        std::filesystem::copy_file(app_ / "data/splash/logo2.png", app_ / "data/splash/logo3.png");
    }
};

using Shown = std::vector<std::string>;

TEST_F(SplashTest, EachLogoFadesInCrossesIntoTheNextAndTheLastFadesOutAlone)
{
    Start();
    ASSERT_EQ(Logos().size(), 2u);
    const struct {
        double at;
        Shown looks;
    } cases[] = {
        {0.5, {"0.750", "hidden"}}, {2.0, {"0.000", "hidden"}}, {2.5, {"0.000", "hidden"}},
        {4.0, {"0.500", "0.500"}},  {5.0, {"hidden", "0.000"}}, {6.0, {"hidden", "0.000"}},
        {7.5, {"hidden", "0.750"}},
    };
    for (const auto& c : cases) {
        RunTo(c.at);
        EXPECT_NEAR(Elapsed(), c.at, 1e-9);
        EXPECT_EQ(Looks(), c.looks) << c.at;
    }
}

// The pause of 0 s after the last fade takes a frame of its own.
TEST_F(SplashTest, TheSplashLeavesByExitOnceItsLogosAreShown)
{
    const struct {
        bool logo_three;
        std::size_t logos;
        double seconds;
    } cases[] = {{false, 2, 8.0}, {true, 3, 11.0}};
    for (const auto& c : cases) {
        if (c.logo_three)
            AddLogoThree();
        Start();
        log.clear();
        EXPECT_EQ(Logos().size(), c.logos);
        RunTo(c.seconds);
        EXPECT_EQ(Entry(), "Splash") << c.seconds;
        Run(1);
        EXPECT_EQ(log, (std::vector<std::string>{"entry Loading"})) << c.seconds;
    }
}

// Each case clicks once, at a time on the 1/64 s steps; the click's frame
// moves the splash on by one step too.
TEST_F(SplashTest, AClickSkipsToTheNextPauseOnceHalfASecondHasGone)
{
    const struct {
        const char* name;
        double at;
        // Right after the click's frame.
        Shown looks;
        // Half a second later.
        Shown later;
    } cases[] = {
        {"too early", 0.3, {"0.836", "hidden"}, {"0.586", "hidden"}},
        {"in the first fade", 1.0, {"0.000", "hidden"}, {"0.000", "hidden"}},
        {"in the first pause", 2.5, {"hidden", "0.000"}, {"hidden", "0.000"}},
        {"in the cross-fade", 3.5, {"hidden", "0.000"}, {"hidden", "0.000"}},
        {"in the second pause", 5.5, {"hidden", "hidden"}, {"hidden", "hidden"}},
    };
    for (const auto& c : cases) {
        Start();
        RunTo(c.at);
        ClickSplash();
        EXPECT_EQ(Looks(), c.looks) << c.name;
        if (Entry() != "Splash")
            continue;
        RunFor(0.5);
        EXPECT_EQ(Looks(), c.later) << c.name;
    }
}

// After a skip the pauses keep their length: a click in the first fade
// leaves 1 + 2 + 1 + 2 s of the splash, the click's own frame the first of
// them, and the frame of the last pause of 0 s.
TEST_F(SplashTest, ASkippedSplashStillPausesAfterEachLogo)
{
    Start();
    RunTo(1.0);
    ClickSplash();
    log.clear();
    Run(Frames(6.0) - 1);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"entry Loading"}));
}

TEST_F(SplashTest, AClickInTheLastFadeLeavesAtOnce)
{
    Start();
    RunTo(7.0);
    log.clear();
    ClickSplash();
    Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"entry Loading"}));
}

TEST_F(SplashTest, TheLogosAreCutFromThePrototype)
{
    Start();
    const Sprite& prototype =
        *norv::lib3d::node::node_cast<Sprite>(Current().GetRootNode()->find_node(norv::Atom("logo_prototype"), true));
    for (const Sprite* logo : Logos()) {
        EXPECT_EQ(logo->get_parent(), Current().GetRootNode());
        EXPECT_EQ(logo->get_width(), prototype.get_width());
        EXPECT_EQ(logo->get_position(), prototype.get_position());
    }
    EXPECT_FALSE(prototype.is_visible());
}

TEST_F(SplashTest, ASplashWithoutItsButtonOrPrototypeStops)
{
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const struct {
        std::string file;
        Edits edits;
        std::string what;
    } cases[] = {
        {"data/menus/splash.screen", {{"Name=\"ScreenButton\"", "Name=\"OtherButton\""}}, "Unable to find key Btn"},
        {"data/menus/splash.screen", {{"<Button", "<Slider"}, {"</Button>", "</Slider>"}}, "Unable to find key Btn"},
        {"data/menus/splash.scene",
         {{"Name=\"logo_prototype\"", "Name=\"logo\""}},
         "Node \"logo_prototype\" not found"},
    };
    for (const auto& c : cases) {
        const std::string original = app_.read(c.file);
        std::string broken = original;
        for (const auto& [from, to] : c.edits)
            broken.replace(broken.find(from), from.size(), to);
        Write(c.file, broken);
        ExpectGluck([this] { Start(); }, "SplashScreen::OnInitialized", c.what);
        Write(c.file, original);
    }
}

TEST_F(SplashTest, TheLoadingScreenContinuesOnceOnItsSecondDrawing)
{
    Start();
    ASSERT_NE(RunUntilEntry("Loading"), -1);
    // Built, not drawn yet.
    game_->Step();
    ASSERT_NO_THROW(CurrentAs<LoadingScreen>());
    log.clear();
    // However long the first frame took.
    game_->update(5.0);
    game_->render();
    EXPECT_EQ(log, (std::vector<std::string>{}));
    game_->render();
    EXPECT_EQ(log, (std::vector<std::string>{"entry Menu"}));
    game_->Step();
    game_->render();
    EXPECT_EQ(log, (std::vector<std::string>{"entry Menu"}));
    EXPECT_EQ(Current().GetBackend(), nullptr);
    EXPECT_TRUE(Manager().GetHistory().empty());
}

} // namespace
