// The game screen in the game, on fixed steps: its start, the pause panel,
// the bottle, the dialog, the result, the way back from the Store, a click
// on a HUD button over a chain, the lightning, and what its end gives back.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/text_service.h"
#include "game_screen_fixture.h"
#include "quobble/screen/gui_controller.h"
#include "quobble/screen/mana_bar.h"

namespace {

using namespace game_screen_testing;

const char* const panel_buttons[] = {"ReturnBTN", "ManaBTN", "ExitButton", "RestartButton", "MainMenuBTN"};
const char* const dialog_buttons[] = {"dialogYes", "dialogNo"};

// The frames of the panel's three steps: the overlay's fade, the panel's
// fade and its slide.
const int pause_frames = Frames(0.05) + Frames(0.01) + Frames(0.25);

TEST_F(GameScreenTest, TheChosenLevelStartsWithThePlayButtonsOnAndThePanelAndDialogOff)
{
    Start();
    log.clear();
    GameScreen& screen = Play(1);
    EXPECT_EQ(GameScreen::Current(), &screen);
    EXPECT_EQ(log, (std::vector<std::string>{"music data/music/main_theme", "start 1 0 win"}));
    EXPECT_TRUE(TheLevel().IsRunning());
    EXPECT_NE(dynamic_cast<GUIController*>(TheLevel().GetHud()), nullptr);
    EXPECT_EQ(TheLevel().GetTutorial(), nullptr);
    EXPECT_TRUE(Enabled("PauseButton"));
    EXPECT_TRUE(Enabled("ManaButton"));
    for (const char* name : panel_buttons)
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : dialog_buttons)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_FALSE(screen.IsPaused());
    EXPECT_FALSE(Node("FinishWindow").is_visible());
}

TEST_F(GameScreenTest, ALevelWithoutManaHasNoBottle)
{
    EditLevelTwo({Property("levelEnergy", "0")});
    Play(2);
    EXPECT_FALSE(TheLevel().GetHud()->HasManaBar());
    EXPECT_FALSE(Enabled("ManaButton"));
    PauseByButton();
    Click("ReturnBTN");
    RunFor(0.5);
    EXPECT_FALSE(Enabled("ManaButton")) << "resuming gave the bottle back";
    EXPECT_TRUE(Enabled("PauseButton"));
}

TEST_F(GameScreenTest, ThePanelIsInAndThePauseSettledAfterItsThreeSteps)
{
    GameScreen& screen = Play(1);
    EXPECT_FALSE(Node("Options").is_visible());
    // The click's own frame is the first of the steps.
    Click("PauseButton");
    EXPECT_TRUE(screen.IsPaused());
    EXPECT_FALSE(TheLevel().IsRunning());
    EXPECT_FALSE(Enabled("PauseButton"));
    EXPECT_FALSE(Enabled("ManaButton"));
    for (const char* name : panel_buttons)
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_TRUE(Node("Pause").is_visible());
    Run(pause_frames - 2);
    EXPECT_FALSE(GameScreen::IsPauseSettled());
    EXPECT_NE(OptionsX(), 0.0f);
    Run(1);
    EXPECT_TRUE(GameScreen::IsPauseSettled());
    EXPECT_EQ(OptionsX(), 0.0f);
    EXPECT_TRUE(Node("Options").is_visible());
    EXPECT_EQ(Count("effect 0"), 1);
    EXPECT_EQ(Count("pause on"), 1);
}

// Each case ends well after the last animation: where the panel is, whether
// play goes on, and how many clicks sounded.
TEST_F(GameScreenTest, PausingAndResumingEndWhereTheLastChangeOfStatePutsThePanel)
{
    const float out = -600.0f * Sizes::Instance().GetScale();
    const struct {
        const char* name;
        std::vector<bool> presses;  // pause (true) or resume, two frames apart
        float x;
        bool running;
        int clicks;
    } cases[] = {
        {"pause", {true}, 0.0f, false, 1},
        {"pause, then resume", {true, false}, out, true, 2},
        {"pause twice", {true, true}, 0.0f, false, 1},
        {"resume while playing", {false}, out, true, 0},
        {"pause, resume, pause", {true, false, true}, 0.0f, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen& screen = Play(1);
        log.clear();
        for (const bool press : c.presses) {
            screen.SetPaused(press);
            Run(2);
        }
        Run(2 * pause_frames);
        EXPECT_FLOAT_EQ(OptionsX(), c.x);
        if (!c.running) {
            EXPECT_TRUE(GameScreen::IsPauseSettled());
        }
        EXPECT_EQ(TheLevel().IsRunning(), c.running);
        EXPECT_EQ(Count("effect 0"), c.clicks);
        EXPECT_EQ(Node("Options").is_visible(), c.x == 0.0f);
        EXPECT_EQ(Sound().pause_count, c.running ? 0 : 1);
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

TEST_F(GameScreenTest, ResumingByTheButtonSlidesThePanelOutAndPlaysOn)
{
    GameScreen& screen = Play(1);
    PauseByButton();
    log.clear();
    Click("ReturnBTN");
    EXPECT_FALSE(screen.IsPaused());
    EXPECT_FALSE(TheLevel().IsRunning()) << "play goes on only once the panel is out";
    Run(pause_frames);
    // The eased slide ends within a rounding of its target.
    EXPECT_FLOAT_EQ(OptionsX(), -600.0f * Sizes::Instance().GetScale());
    EXPECT_TRUE(TheLevel().IsRunning());
    EXPECT_FALSE(Node("Pause").is_visible());
    EXPECT_TRUE(Enabled("PauseButton"));
    for (const char* name : panel_buttons)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(log, (std::vector<std::string>{"effect 0", "pause off"}));
}

// The window's pause and the panel's are counted apart: the music comes back
// only when neither holds.
TEST_F(GameScreenTest, APauseByDeactivationSilencesTheMusicLikeAButtonPause)
{
    GameScreen& screen = Play(1);
    game_->on_deactivate();
    EXPECT_TRUE(screen.IsPaused());
    EXPECT_EQ(Count("pause on"), 1);
    EXPECT_EQ(Sound().pause_count, 2);
    EXPECT_EQ(Sound().get_volume(), 0.0);
    EXPECT_FALSE(game_->pause_when_inactive()) << "frames run until the panel is in";
    Run(pause_frames);
    EXPECT_TRUE(game_->pause_when_inactive());
    game_->on_activate();
    EXPECT_EQ(Sound().pause_count, 1);
    EXPECT_EQ(Sound().get_volume(), 0.0);
    Click("ReturnBTN");
    EXPECT_EQ(Sound().pause_count, 0);
    EXPECT_EQ(Sound().get_volume(), 1.0);

    Click("PauseButton");
    EXPECT_EQ(Sound().pause_count, 1);
    EXPECT_EQ(Sound().get_volume(), 0.0);
}

// The bottle pours the player's points into the mana: all of them below 15,
// else 15, but never past a full bar; near the top nothing; with no points
// it opens the Store.
TEST_F(GameScreenTest, TheBottlePoursUpTo15PointsBelow95Mana)
{
    const struct {
        int points;
        float mana;
        int poured;
        bool store;
    } cases[] = {
        {0, 50.0f, 0, true},   {10, 50.0f, 10, false}, {10, 94.0f, 10, false}, {40, 80.0f, 15, false},
        {40, 85.9f, 15, false}, {40, 86.0f, 14, false}, {40, 95.0f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points at mana " << c.mana);
        Level& level = *Play(1).GetLevel();
        ThePlayer().SetPoints(c.points);
        level.AddMana(c.mana - level.GetMana());
        const float mana = level.GetMana();
        Click("ManaButton");
        EXPECT_EQ(ThePlayer().GetPoints(), c.points - c.poured);
        EXPECT_EQ(level.GetMana(), std::min(mana + static_cast<float>(c.poured), Level::FullMana));
        EXPECT_EQ(Entry(), c.store ? "Store" : "Game");
        if (c.store) {
            EXPECT_FALSE(level.IsRunning()) << "the level waits for the Store";
            Manager().Exit("#Pop");
            Run(1);
        }
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

TEST_F(GameScreenTest, TheBottleIsIgnoredOnceTheLevelHasEnded)
{
    GameScreen& screen = Play(1);
    ThePlayer().SetPoints(40);
    TheLevel().AddMana(-50);
    TheLevel().GameOver(LevelEvents::EndCause::Idle);
    screen.OnClickBottle();
    EXPECT_EQ(ThePlayer().GetPoints(), 40);
    EXPECT_EQ(TheLevel().GetMana(), 50.0f);
    EXPECT_EQ(Entry(), "Game");
}

// Each way out of the panel asks first; Yes replaces the game screen by the
// exit's, No goes back to the panel.
TEST_F(GameScreenTest, TheDialogAsksItsQuestionAndYesLeavesByItsExit)
{
    const struct {
        const char* button;
        const char* question;
        const char* exit;
        const char* entry;
    } cases[] = {
        {"ExitButton", "Leave the level?", "Menu", "Map"},
        {"RestartButton", "Play the level again?", "Restart", "Game"},
        {"MainMenuBTN", "Leave the level?", "MainMenu", "Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        GameScreen& screen = Play(1);
        const std::size_t history = Manager().GetHistory().size();
        PauseByButton();
        log.clear();
        Click(c.button);
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
        EXPECT_TRUE(Node("YesNoDialog").is_visible());
        EXPECT_EQ(Text("DialogText"), c.question);
        EXPECT_EQ(text(screen.GetPendingExit()), c.exit);
        for (const char* name : panel_buttons)
            EXPECT_FALSE(Enabled(name)) << name;
        for (const char* name : dialog_buttons)
            EXPECT_TRUE(Enabled(name)) << name;
        Click("dialogYes");
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(Manager().GetHistory().size(), history) << "the game screen was kept";
        EXPECT_EQ(Sound().pause_count, 0) << "the paused screen kept its pause";
        EXPECT_EQ(Sound().get_volume(), 1.0);
        if (std::string(c.entry) == "Game") {
            EXPECT_NE(&Screen(), &screen);
            EXPECT_EQ(GameScreen::Current(), &Screen());
            EXPECT_EQ(TheLevel().GetScore(), 0);
            EXPECT_FALSE(Screen().IsPaused());
            Manager().ExitReplacing("Menu", false);
            Run(1);
        } else {
            EXPECT_EQ(GameScreen::Current(), nullptr);
        }
    }
}

TEST_F(GameScreenTest, NoGivesThePanelItsButtonsBack)
{
    GameScreen& screen = Play(1);
    PauseByButton();
    Click("ExitButton");
    Click("dialogNo");
    EXPECT_FALSE(Node("YesNoDialog").is_visible());
    for (const char* name : panel_buttons)
        EXPECT_TRUE(Enabled(name)) << name;
    for (const char* name : dialog_buttons)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(Entry(), "Game");
    EXPECT_TRUE(screen.IsPaused());
}

// The result is told, then saved, then the main theme comes back and the
// window for it slides in; pause and bottle are over.
TEST_F(GameScreenTest, TheResultIsSavedThenShownInItsWindow)
{
    const struct {
        int level;
        bool won;
        const char* shown;
        const char* hidden;
    } cases[] = {{1, true, "FinishWindow", "GameoverWindow"}, {2, false, "GameoverWindow", "FinishWindow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.won)
            WinLevelOne();
        else
            LoseLevelTwo();
        Level& level = TheLevel();
        const std::string end = std::string("end ") + (c.won ? "won " : "lost ") + std::to_string(level.GetScore()) +
                                " " + std::to_string(level.GetTurns().GetTurnCount() + 1) + " " +
                                std::to_string(level.GetTurns().GetBestCombo());
        const std::vector<std::string> expected = {end, "save settings.dat", "save profile0.dat",
                                                   "music data/music/main_theme"};
        const auto at = std::find(log.begin(), log.end(), end);
        ASSERT_NE(at, log.end()) << "no end line";
        EXPECT_EQ(std::vector<std::string>(at, at + std::min<std::ptrdiff_t>(4, log.end() - at)), expected);
        EXPECT_FALSE(Enabled("PauseButton"));
        EXPECT_FALSE(Enabled("ManaButton"));
        EXPECT_TRUE(Node(c.shown).is_visible());
        EXPECT_FALSE(Node(c.hidden).is_visible());
        EXPECT_EQ(Screen().GetFinishWindow().IsWon(), c.won);
        // The file holds the score the level recorded.
        const Player saved = Player::LoadFromFile(ThePlayer().GetFilePath());
        EXPECT_EQ(saved.GetLevels().GetLevelProfiles()[c.level - 1].score, c.won ? level.GetScore() : 0);
        // No pause reaches a level that has ended.
        game_->on_deactivate();
        EXPECT_FALSE(Screen().IsPaused());
        game_->on_activate();
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

// Back from the Store: the points as the Store left them, play goes on
// unless the panel is shown, and endless mana fills the bar.
TEST_F(GameScreenTest, BackFromTheStoreThePointsAreFreshAndPlayGoesOnUnlessPaused)
{
    const struct {
        const char* name;
        bool from_panel;
        int points;
        bool running;
        float mana;
        const char* points_text;
    } cases[] = {
        {"by the empty bottle", false, 70, true, 50.0f, "70"},
        {"from the panel", true, 70, false, 50.0f, "70"},
        {"with endless mana", false, 100000, true, 100.0f, "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen& screen = Play(1);
        Level& level = *screen.GetLevel();
        ThePlayer().SetPoints(0);
        level.AddMana(50 - level.GetMana());
        if (c.from_panel) {
            PauseByButton();
            Click("ManaBTN");
        } else {
            Click("ManaButton");
        }
        ASSERT_EQ(Entry(), "Store");
        EXPECT_FALSE(level.IsRunning());
        ThePlayer().SetPoints(c.points);
        Manager().Exit("#Pop");
        Run(1);
        EXPECT_EQ(&Screen(), &screen);
        EXPECT_EQ(TheLevel().IsRunning(), c.running);
        EXPECT_EQ(screen.IsPaused(), c.from_panel);
        EXPECT_EQ(TheLevel().GetMana(), c.mana);
        EXPECT_EQ(Text("ManaPointsLabel"), c.points_text);
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

// Level 1's script: the box shows at the start and hides only on its
// action.
const char hinted_file[] = "data/tutorials/win.tutorial";

std::string HintedScript(const std::string& hide)
{
    return "<Tutorial><Hint Scene=\"data/tutorials/boxed.scene\"><ShowAction Value=\"StartLevel\"/><HideAction " +
           hide + "/></Hint></Tutorial>";
}

TEST_F(GameScreenTest, BackFromTheStoreTheShownHintHidesAndTheLevelPlaysOn)
{
    Write(hinted_file, HintedScript("Value=\"AfterStepsCount\" StepsCount=\"99\""));
    GameScreen& screen = Play(1);
    LevelTutorial* tutorial = screen.GetLevel()->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsHintShown());
    ThePlayer().SetPoints(0);
    Click("ManaButton");
    ASSERT_EQ(Entry(), "Store");
    EXPECT_TRUE(tutorial->IsHintShown());
    Manager().Exit("#Pop");
    Run(1);
    EXPECT_FALSE(tutorial->IsHintShown());
    EXPECT_TRUE(TheLevel().IsRunning());
}

TEST_F(GameScreenTest, TheBottleTellsTheTutorialItWasClicked)
{
    Write(hinted_file, HintedScript("Value=\"OnClickBottle\""));
    GameScreen& screen = Play(1);
    LevelTutorial* tutorial = screen.GetLevel()->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsHintShown());
    ThePlayer().SetPoints(40);
    Click("ManaButton");
    EXPECT_EQ(Entry(), "Game");
    EXPECT_FALSE(tutorial->IsHintShown());
}

// A control that takes a release keeps it from the field: the bottle's
// button laid over a chain pours, and the chain stays.
TEST_F(GameScreenTest, AClickOnAHudButtonOverAChainDoesNotCollectIt)
{
    const struct {
        float x;
        bool poured;
        bool collected;
    } cases[] = {{300, true, false}, {380, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Play(1);
        ThePlayer().SetPoints(10);
        TheLevel().AddMana(-50);
        // Over the first of the blue pair at (300, 150) and (380, 150); its
        // rectangle follows it.
        Node("ManaButton").set_position({300, 150, 1.5f});
        Run(1);
        ClickAt(c.x, 150);
        Run(1);
        EXPECT_EQ(ThePlayer().GetPoints(), c.poured ? 0 : 10);
        EXPECT_EQ(TheLevel().GetScore() > 0, c.collected);
        EXPECT_EQ(TheLevel().GetTurns().GetTurnCount(), c.collected ? 1 : 0);
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

// While a bomb's lightning runs the level takes no taps: neither resuming
// nor coming back from the Store lets them in; the lightning's end does.
TEST_F(GameScreenTest, ALightningKeepsTheLevelStoppedUntilItEnds)
{
    // A blue bomb at the left end of a row of twelve blue monsters: its
    // lightning hops one by one along the row.
    std::string row = ShapeItem("shapes/monsters/plain/LightningPowerup/2", 60, 60);
    for (int x = 140; x <= 940; x += 80)
        row += ShapeItem("shapes/monsters/plain/Normal/2", x, 60);
    EditLevelTwo({AddShapes(row)});
    const struct {
        const char* name;
        bool by_panel;
    } cases[] = {{"resumed", true}, {"back from the Store", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play(2);
        ThePlayer().SetPoints(0);
        ClickAt(60, 60);
        ASSERT_TRUE(TheLevel().IsLightningRunning());
        EXPECT_FALSE(TheLevel().IsRunning());
        if (c.by_panel) {
            Screen().SetPaused(true);
            Run(pause_frames);
            Click("ReturnBTN");
            Run(pause_frames);
        } else {
            Click("ManaButton");
            ASSERT_EQ(Entry(), "Store");
            Manager().Exit("#Pop");
            Run(1);
        }
        ASSERT_TRUE(TheLevel().IsLightningRunning()) << "the lightning ended too soon to tell";
        EXPECT_FALSE(TheLevel().IsRunning());
        EXPECT_TRUE(RunUntil([this] { return !TheLevel().IsLightningRunning(); }));
        EXPECT_TRUE(TheLevel().IsRunning());
        Manager().ExitReplacing("Menu", false);
        Run(1);
    }
}

// The finish window's slide ends while the window is inactive: the screen
// goes without having held a pause, and the window's pause stays.
TEST_F(GameScreenTest, AScreenWithoutAPauseLeavesTheWindowsPauseAlone)
{
    WinLevelOne();
    RunFor(0.5);
    game_->on_deactivate();
    ASSERT_EQ(Sound().pause_count, 1);
    Click("FinishButtonBack");
    RunFor(0.5);
    Run(1);
    ASSERT_EQ(Entry(), "Map");
    EXPECT_EQ(Sound().pause_count, 1);
    EXPECT_EQ(Sound().get_volume(), 0.0);
    game_->on_activate();
    EXPECT_EQ(Sound().get_volume(), 1.0);
}

TEST_F(GameScreenTest, AScreenClearsTheCurrentScreenOnlyWhenItIsIt)
{
    GameScreen& screen = Play(1);
    {
        const GameScreen other;
    }
    EXPECT_EQ(GameScreen::Current(), &screen);
    Manager().ExitReplacing("Menu", false);
    Run(1);
    EXPECT_EQ(GameScreen::Current(), nullptr);
}

TEST_F(GameScreenTest, GetDefaultTextReadsTheDefaultChapterAndSection)
{
    Start();
    game::TextService& texts = *game_->GetRoot()->GetService<game::TextService>();
    EXPECT_EQ(text(GetDefaultText(texts, "level_restart")), "Play the level again?");
    EXPECT_EQ(text(GetDefaultText(texts, "no_such_phrase")), "--- Not Found ---");
}

} // namespace
