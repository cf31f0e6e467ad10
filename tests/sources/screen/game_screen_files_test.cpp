// A game screen file that lacks a part the screen needs fails as the screen
// starts, naming the part: each control and node taken away in turn.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game_screen_fixture.h"

namespace {

using namespace game_screen_testing;

const char* const game_buttons[] = {"dialogYes", "dialogNo",      "PauseButton", "ReturnBTN",  "ManaButton",
                                    "ManaBTN",   "ExitButton",    "RestartButton", "MainMenuBTN"};
const char* const finish_buttons[] = {"FinishButtonBack",   "FinishButtonStore",   "FinishButtonContinue",
                                      "GameoverButtonBack", "GameoverButtonStore", "GameoverButtonRestart"};
const char* const game_nodes[] = {"Pause", "Options", "YesNoDialog", "DialogText"};
const char* const finish_nodes[] = {"FinishWindow",     "GameoverWindow", "FinishTurns",      "FinishMaxCombo",
                                    "FinishEarned",     "FinishTotalScore", "GameoverTurns",  "GameoverMaxCombo",
                                    "GameoverEarned"};

class GameScreenFilesTest : public GameScreenTest {
protected:
    // The file with every line holding marker replaced by the change of
    // it (left out when the change is empty).
    void ChangeLines(const std::string& file, const std::string& marker,
                     const std::function<std::string(const std::string&)>& change) const
    {
        std::istringstream in(app_.read(file));
        std::string kept;
        for (std::string line; std::getline(in, line);) {
            const std::string changed = line.find(marker) == std::string::npos ? line : change(line);
            if (!changed.empty())
                kept += changed + "\n";
        }
        Write(file, kept);
    }
    void RemoveLines(const std::string& file, const std::string& marker) const
    {
        ChangeLines(file, marker, [](const std::string&) { return std::string(); });
    }
    // The file with every from replaced.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string text = app_.read(file);
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        Write(file, text);
    }
    void RenameNode(const std::string& name) const
    {
        Replace("data/game/game.scene", "Name=\"" + name + "\"", "Name=\"" + name + "Gone\"");
    }

    // How level 1's game screen fails to start: "where: what", with the
    // resource for a bad one; "started" when it does not fail.
    std::string StartFailure()
    {
        Start();
        CurrentLevelProfile = &ThePlayer().GetLevels().GetLevelProfile(1);
        Manager().Exit("Game");
        try {
            Run(2);
        } catch (const norv::GluckBadResource& gluck) {
            return text(gluck.get_where()) + ": " + text(gluck.get_what()) + " (" +
                   text(gluck.get_resource().get_text()) + ")";
        } catch (const norv::Gluck& gluck) {
            return text(gluck.get_where()) + ": " + text(gluck.get_what());
        }
        return GameScreen::Current() != nullptr ? "started" : "not started";
    }

    // A fresh copy of the folder.
    void Renew() const
    {
        std::filesystem::copy(QUOBBLE_GAME_SCREEN_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(GameScreenFilesTest, EachMissingButtonIsNamed)
{
    for (const char* name : game_buttons) {
        SCOPED_TRACE(name);
        Renew();
        RemoveLines("data/game/game.screen", std::string("Name=\"") + name + "\"");
        EXPECT_EQ(StartFailure(), std::string("GameScreen::BindButton: Unable to find key ") + name);
    }
    for (const char* name : finish_buttons) {
        SCOPED_TRACE(name);
        Renew();
        RemoveLines("data/game/game.screen", std::string("Name=\"") + name + "\"");
        EXPECT_EQ(StartFailure(), std::string("FinishWindow::FinishWindow: Unable to find key ") + name);
    }
}

TEST_F(GameScreenFilesTest, AControlOfAnotherKindIsNoButton)
{
    ChangeLines("data/game/game.screen", "Name=\"RestartButton\"", [](std::string line) {
        line.replace(line.find("<Button"), 7, "<Slider");
        line.replace(line.find("</Button>"), 9, "</Slider>");
        return line;
    });
    EXPECT_EQ(StartFailure(), "GameScreen::BindButton: Unable to find key RestartButton");
}

TEST_F(GameScreenFilesTest, EachMissingNodeIsNamed)
{
    for (const char* name : game_nodes) {
        SCOPED_TRACE(name);
        Renew();
        RenameNode(name);
        EXPECT_EQ(StartFailure(), std::string("GameScreen::OnInitialized: Node \"") + name + "\" not found");
    }
    for (const char* name : finish_nodes) {
        SCOPED_TRACE(name);
        Renew();
        RenameNode(name);
        EXPECT_EQ(StartFailure(), std::string("FinishWindow::FinishWindow: Node \"") + name + "\" not found");
    }
}

// The level's layers and labels, and the HUD's parts, named by those that
// look for them; the mana bar's parts only for a level with mana, the
// monsters bar's slot only for one with a star goal; the shuffle and log
// labels may be missing.
TEST_F(GameScreenFilesTest, TheHudsMissingPartsAreNamedByTheirLookers)
{
    const struct {
        const char* name;
        const char* failure;
    } cases[] = {
        {"CharactersLayer", "Level::Start: Node \"CharactersLayer\" not found"},
        {"BonusLabel", "Level::Start: Node \"BonusLabel\" not found"},
        {"score_label", "GUIController::GUIController: Node \"score_label\" not found"},
        {"added_score", "GUIController::GUIController: Node \"added_score\" not found"},
        {"ManaBar", "ManaBar::ManaBar: Node \"ManaBar\" not found"},
        {"ManaBarSlider", "ManaBar::ManaBar: Node \"ManaBarSlider\" not found"},
        {"ManaBarBottle", "ManaBar::ManaBar: Node \"ManaBarBottle\" not found"},
        {"ManaLabel", "ManaBar::ManaBar: Node \"ManaLabel\" not found"},
        {"ManaPointsBar", "ManaBar::ManaBar: Node \"ManaPointsBar\" not found"},
        {"ManaPointsLabel", "ManaBar::ManaBar: Node \"ManaPointsLabel\" not found"},
        {"MonstersBar", "MonstersBar::MonstersBar: Node \"MonstersBar\" not found"},
        {"Placeholder", "MonstersBar::MonstersBar: Node \"Placeholder\" not found"},
        {"ShuffleLabel", "started"},
        {"LogLabel", "started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        RenameNode(c.name);
        EXPECT_EQ(StartFailure(), c.failure);
    }
}

TEST_F(GameScreenFilesTest, ALevelWithoutManaOrGoalNeedsNoBarParts)
{
    EditLevelTwo({Property("levelEnergy", "0"),
                  {"\"starCountGoal\"><string>1</string>", "\"starCountGoal\"><string>0</string>"}});
    RenameNode("ManaBarSlider");
    RenameNode("Placeholder");
    Play(2);
    EXPECT_FALSE(Node("ManaBar").is_visible());
    EXPECT_FALSE(Node("MonstersBar").is_visible());
}

TEST_F(GameScreenFilesTest, ATrailSceneWithoutItsEmitterNamesTheScene)
{
    Replace("data/monsters/trail.scene", "Name=\"Monster Trail\"", "Name=\"Monster Tail\"");
    EXPECT_EQ(StartFailure(),
              "MonstersBar::MonstersBar: Node \"Monster Trail\" not found (data/monsters/trail.scene)");
}

// A label that is no Text, or not where the window looks, is not found.
TEST_F(GameScreenFilesTest, ANodeOfTheWrongKindOrPlaceIsNotFound)
{
    const struct {
        const char* name;
        bool sprite;  // else one level deeper
        const char* failure;
    } cases[] = {
        {"DialogText", true, "GameScreen::OnInitialized: Node \"DialogText\" not found"},
        {"FinishEarned", true, "FinishWindow::FinishWindow: Node \"FinishEarned\" not found"},
        // The won window's labels are its direct children.
        {"FinishTurns", false, "FinishWindow::FinishWindow: Node \"FinishTurns\" not found"},
        // The game-over window's are found at any depth.
        {"GameoverTurns", false, "started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        const std::string name = c.name;
        ChangeLines("data/game/game.scene", "Name=\"" + name + "\"", [&](const std::string& line) {
            if (c.sprite)
                return "<Sprite Name=\"" + name + "\" Src=\"data/game/panel\"/>";
            return "<Node Name=\"Deeper\">" + line + "</Node>";
        });
        EXPECT_EQ(StartFailure(), c.failure);
    }
}

TEST_F(GameScreenFilesTest, AScreenWithoutAChosenLevelDoesNotStart)
{
    Start();
    CurrentLevelProfile = nullptr;
    Manager().Exit("Game");
    try {
        Run(2);
        ADD_FAILURE() << "the screen started";
    } catch (const norv::Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_where()), "GameScreen::OnInitialized");
        EXPECT_EQ(text(gluck.get_what()), "No level chosen");
    }
    EXPECT_EQ(GameScreen::Current(), nullptr);
}

} // namespace
