// The windows that end a level, in the game on fixed steps: the slide in,
// the labels, and where each button leads.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game_screen_fixture.h"
#include "quobble/kit/format_number.h"

namespace {

using namespace game_screen_testing;

class FinishWindowTest : public GameScreenTest {
protected:
    // A game of a fresh player: no profile file is left from before.
    void Restart()
    {
        Stop();
        std::filesystem::remove_all(data_.path());
        std::filesystem::create_directories(data_.path());
        Start();
    }

    // The level's result shown and its window fully in.
    void Won()
    {
        WinLevelOne();
        RunFor(0.5);
    }
    void Lost()
    {
        LoseLevelTwo();
        RunFor(0.5);
    }

    // A button of the window shown, and its slide out to its end: the frame
    // of the exit.
    void Leave(const char* button)
    {
        Click(button);
        RunFor(0.5);
        Run(1);
    }
};

TEST_F(FinishWindowTest, TheWindowSlidesInToTheMiddleInHalfASecond)
{
    WinLevelOne();
    norv::lib3d::node::Node& window = Node("FinishWindow");
    EXPECT_TRUE(window.is_visible());
    const float z = window.get_position().z;
    Run(Frames(0.5) - 1);
    EXPECT_GT(window.get_position().y, 0.0f);
    Run(1);
    EXPECT_EQ(window.get_position(), (norv::math::Vector3<float>{0, 0, z}));
    EXPECT_EQ(Screen().GetFinishWindow().GetAnimation(), nullptr);
}

// Turns count the one under way; the score and the player's total in the
// level's mode are written with separators.
TEST_F(FinishWindowTest, TheLabelsShowTurnsComboScoreAndTheSameModeTotal)
{
    const struct {
        bool won;
        const char* turns;
        const char* combo;
        const char* earned;
        const char* total;
    } cases[] = {
        {true, "FinishTurns", "FinishMaxCombo", "FinishEarned", "FinishTotalScore"},
        {false, "GameoverTurns", "GameoverMaxCombo", "GameoverEarned", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        Restart();
        LevelManager& levels = ThePlayer().GetLevels();
        levels.GetLevelProfile(2).score = 1000000;
        levels.GetLevelProfile(1, LevelProfile::Zen).score = 777;
        if (c.won)
            Won();
        else
            Lost();
        Level& level = TheLevel();
        EXPECT_EQ(Text(c.turns), std::to_string(level.GetTurns().GetTurnCount() + 1));
        EXPECT_EQ(Text(c.combo), std::to_string(level.GetTurns().GetBestCombo()));
        EXPECT_EQ(Text(c.earned), text(FormatNumber(level.GetScore())));
        if (c.total != nullptr) {
            EXPECT_EQ(Text(c.total), text(FormatNumber(1000000 + levels.GetLevelProfile(1).score)));
        }

        // Shown again for a score of five digits.
        FinishWindow& window = Screen().GetFinishWindow();
        if (c.won)
            window.ShowWon(12345, level);
        else
            window.ShowGameOver(12345, level);
        EXPECT_EQ(Text(c.earned), "12,345");
    }
}

// Where each button leads once its window has slid out, and the level the
// next game screen plays.
TEST_F(FinishWindowTest, EachButtonLeadsToItsExitAfterTheSlide)
{
    const struct {
        const char* name;
        bool won;
        bool last;  // the last Standard level was won
        const char* button;
        const char* entry;
        int next;
        float slide_x;
    } cases[] = {
        {"continue to the next level", true, false, "FinishButtonContinue", "Game", 2, 1},
        {"continue after the last level", true, true, "FinishButtonContinue", "Map", 2, 1},
        {"back after a win", true, false, "FinishButtonBack", "Map", 1, -1},
        {"back after a loss", false, false, "GameoverButtonBack", "Map", 2, -1},
        {"restart after a loss", false, false, "GameoverButtonRestart", "Game", 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.last) {
            // Level 2 won, with level 1 not yet done: no game completion.
            Play(2);
            Screen().GetFinishWindow().ShowWon(100, TheLevel());
            RunFor(0.5);
        } else if (c.won) {
            Won();
        } else {
            Lost();
        }
        const std::size_t history = Manager().GetHistory().size();
        const GameScreen* before = &Screen();
        norv::lib3d::node::Node& window = *Screen().GetFinishWindow().GetWindow();
        log.clear();
        Click(c.button);
        EXPECT_EQ(Count("effect 0"), 1);
        // The click's frame is the slide's first; the exit is taken at its
        // last, and the next frame switches.
        Run(Frames(0.5) - 2);
        EXPECT_EQ(Entry(), "Game");
        Run(1);
        EXPECT_EQ(window.get_position().x, c.slide_x * Sizes::Instance().GetGameScreenWidth());
        EXPECT_EQ(Current().GetBackend(), before);
        Run(1);
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(Manager().GetHistory().size(), history);
        ASSERT_NE(CurrentLevelProfile, nullptr);
        EXPECT_EQ(CurrentLevelProfile->number, c.next);
        if (std::string(c.entry) == "Game") {
            EXPECT_NE(&Screen(), before);
            EXPECT_EQ(TheLevel().GetProfile(), CurrentLevelProfile);
        }
    }
}

// A button of a window not shown does nothing: before the result, and while
// the other window is in.
TEST_F(FinishWindowTest, AHiddenWindowsButtonsDoNothing)
{
    const auto press = [this](const char* name) {
        Button(name).GetButtonImpl().Click.emit(&Button(name));
        RunFor(0.6);
    };
    Play(1);
    log.clear();
    for (const char* name : {"FinishButtonBack", "FinishButtonContinue", "GameoverButtonRestart", "GameoverButtonStore"})
        press(name);
    EXPECT_EQ(Count("effect 0"), 0);
    EXPECT_EQ(Entry(), "Game");
    ClickAt(300, 300);
    ASSERT_TRUE(RunUntil([] { return GameScreen::Current() == nullptr; }));
    RunFor(0.5);
    const GameScreen* before = &Screen();
    log.clear();
    press("GameoverButtonRestart");
    press("GameoverButtonBack");
    EXPECT_EQ(Count("effect 0"), 0);
    EXPECT_EQ(&Screen(), before);
    EXPECT_EQ(Screen().GetFinishWindow().GetWindow()->get_position().x, 0);
}

// The first time every Standard level is done, Back or Continue leads to the
// game-complete screen; the player's flag keeps it from coming again.
TEST_F(FinishWindowTest, CompletingEveryStandardLevelLeadsToGameCompleteOnce)
{
    for (const char* button : {"FinishButtonBack", "FinishButtonContinue"}) {
        SCOPED_TRACE(button);
        Restart();
        ThePlayer().GetLevels().GetLevelProfile(2).score = 10;
        Won();
        Leave(button);
        EXPECT_EQ(Entry(), "Complete");
        EXPECT_TRUE(ThePlayer().IsGameCompleteShown());

        Manager().Exit("#Pop");
        Run(1);
        Won();
        Leave(button);
        EXPECT_EQ(Entry(), std::string(button) == "FinishButtonBack" ? "Map" : "Game");
    }
}

// A Zen win completes nothing while a Standard level is left.
TEST_F(FinishWindowTest, AZenWinLeadsToGameCompleteOnlyWhenTheStandardLevelsAreDone)
{
    for (const bool standard_done : {false, true}) {
        SCOPED_TRACE(standard_done);
        Restart();
        if (standard_done) {
            ThePlayer().GetLevels().GetLevelProfile(1).score = 10;
            ThePlayer().GetLevels().GetLevelProfile(2).score = 10;
        }
        Play(1, LevelProfile::Zen);
        ClickAt(300, 300);
        ASSERT_TRUE(RunUntil([] { return GameScreen::Current() == nullptr; }));
        RunFor(0.5);
        Leave("FinishButtonBack");
        EXPECT_EQ(Entry(), standard_done ? "Complete" : "Map");
    }
}

TEST_F(FinishWindowTest, TheStoreKeepsTheWindowAsItWas)
{
    Won();
    GameScreen& screen = Screen();
    norv::lib3d::node::Node& window = Node("FinishWindow");
    const norv::math::Vector3<float> at = window.get_position();
    const std::string earned = Text("FinishEarned");
    Click("FinishButtonStore");
    EXPECT_EQ(Entry(), "Store");
    Manager().Exit("#Pop");
    Run(1);
    EXPECT_EQ(&Screen(), &screen);
    EXPECT_TRUE(window.is_visible());
    EXPECT_EQ(window.get_position(), at);
    EXPECT_EQ(Text("FinishEarned"), earned);
    EXPECT_FALSE(TheLevel().IsRunning());
    EXPECT_FALSE(Enabled("PauseButton"));
    Leave("FinishButtonBack");
    EXPECT_EQ(Entry(), "Map");
}

// Only the second button's step runs: its slide replaced the first's.
TEST_F(FinishWindowTest, ASecondButtonDuringASlideReplacesTheFirst)
{
    Won();
    const GameScreen* before = &Screen();
    Click("FinishButtonBack");
    Run(10);
    Click("FinishButtonContinue");
    Run(Frames(0.5) - 10);
    EXPECT_EQ(Entry(), "Game") << "the first slide's step ran";
    Run(10);
    EXPECT_EQ(Entry(), "Game");
    EXPECT_NE(&Screen(), before);
    EXPECT_EQ(TheLevel().GetProfile()->number, 2);
}

} // namespace
