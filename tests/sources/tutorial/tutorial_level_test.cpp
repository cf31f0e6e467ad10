// A level with the game's tutorial scripts: loaded by its file name, the
// hints taking the clicks on the field, and a script that does not read.

#include <gtest/gtest.h>

#include "quobble/tutorial/level_tutorial_loader.h"
#include "tutorial_fixture.h"

namespace {

using namespace tutorial_testing;
using level_testing::InOrder;
using level_testing::LevelFile;
using level_testing::Monster;
using level_testing::StillField;

// The watcher's lines of the level with those of the scripts.
class ScriptEvents : public level_testing::RecordingEvents {
public:
    // The base class and this class write to the same log, so the level's and the script's lines
    // stand in the order in which they happened. Only a reference is kept, so the log has to
    // outlive this object.
    explicit ScriptEvents(Log& log) : RecordingEvents(log), log_(log) {}

    // The first word of a line is what the tests select by: "tutorial" for a loaded script, "hint"
    // for showing and hiding.
    void OnTutorial(const norv::String& name) override { log_.push_back("tutorial " + level_testing::text(name)); }
    void OnHintShown(int index, const norv::String& scene) override
    {
        log_.push_back("hint shown " + std::to_string(index) + " " + level_testing::text(scene));
    }
    void OnHintHidden(int index) override { log_.push_back("hint hidden " + std::to_string(index)); }

private:
    Log& log_;
};

class TutorialLevelTest : public TutorialFixture {
protected:
    // The level "test" with the game's script loading, its blocker among the
    // test's controls.
    Level& StartWithScripts(const LevelFile& file)
    {
        // Has to be written before the level is loaded below.
        Write("data/levels/test.xml", file.Xml());
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1, LevelProfile::Standard);
        LevelServices services = partners_.Services();
        // Captures only the test object and nothing local, because the level keeps the services
        // and can load another script after this function has returned.
        services.load_tutorial = [this](Level& level, const norv::String& name, norv::lib3d::node::Node* root) {
            return LoadLevelTutorial(level, name, root, controls_);
        };
        services.events = &events_;
        level_ = Level::Load(std::move(services));
        level_->Start(field());
        return *level_;
    }
    // Needs a level whose script was read; after a failed read GetTutorial() is null.
    Tutorial& Running() const { return dynamic_cast<Tutorial&>(*level_->GetTutorial()); }

    ScriptEvents events_{partners_.log};
};

TEST_F(TutorialLevelTest, AHintThatDisablesGameActionsTakesTheClicksOnTheFieldUntilItHides)
{
    Write("data/tutorials/test.tutorial",
          "<Tutorial>" +
              Hint("a", "DisableGameActions=\"true\"", "Value=\"StartLevel\"", "Value=\"OnClickBottle\"") +
              Hint("b", "", "Value=\"CollectMonster\"", "") + "</Tutorial>");
    LevelFile file;
    file.shapes = {Monster(300, 300)};
    file.properties = StillField();
    Level& level = StartWithScripts(file);
    EXPECT_TRUE(InOrder(log(), {"tutorial test", "hint shown 0 data/tutorials/a.scene"}));
    EXPECT_TRUE(Running().HintDisablesGameActions());

    // Drops the lines of the start, so that the "hint" lines compared below hold the hiding alone.
    log().clear();
    mouse_.Click(300, 300);
    Frame();
    EXPECT_EQ(partners_.Lines("tap"), Log{});
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 0);

    // This is the first hint's hide action. The second hint waits for CollectMonster and stays
    // away, so nothing takes the next click.
    Running().OnEvent("OnClickBottle");
    mouse_.Click(300, 300);
    Frame();
    EXPECT_EQ(partners_.Lines("hint"), (Log{"hint hidden 0"}));
    // A lone monster is no group, so the tap is refused, but the line itself proves that the click
    // now reached the level.
    EXPECT_EQ(partners_.Lines("tap"), (Log{"tap 300 300 refused"}));
}

TEST_F(TutorialLevelTest, AScriptThatDoesNotReadIsOneLogLineAndTheLevelPlaysWithoutIt)
{
    Write("data/tutorials/test.tutorial", "<Tutorial>" + Hint("a", "MinimumTime=\"x\"", "", "") + "</Tutorial>");
    LevelFile file;
    file.shapes = {Monster(300, 300)};
    file.properties = StillField();
    // The message is printed while the script is loaded, so the capture has to begin before the
    // level starts.
    testing::internal::CaptureStdout();
    Level& level = StartWithScripts(file);
    const std::string logged = testing::internal::GetCapturedStdout();
    // Compared as a whole, so a second message or a missing line end would fail as well.
    EXPECT_EQ(logged, "data/tutorials/test.tutorial: Hint 0: \"MinimumTime\" is not a number: \"x\"\n");
    EXPECT_EQ(level.GetTutorial(), nullptr);
    EXPECT_EQ(partners_.Lines("tutorial"), Log{});
    mouse_.Click(300, 300);
    Frame();
    EXPECT_EQ(partners_.Lines("tap"), (Log{"tap 300 300 refused"}));
}

TEST_F(TutorialLevelTest, TheBombScriptReplacingOneWithABoxOnScreenLeavesItsBlockerDeadAndOff)
{
    Write("data/tutorials/test.tutorial", "<Tutorial>" + Hint("boxed", "", "Value=\"StartLevel\"", "") + "</Tutorial>");
    Write("data/tutorials/bomb.tutorial", "<Tutorial>" + Hint("a", "", "Value=\"Any\"", "") + "</Tutorial>");
    LevelFile file;
    file.shapes = {Monster(500, 200, 2), Monster(580, 200, 2)};
    file.properties = StillField();
    Level& level = StartWithScripts(file);
    Frame();
    // The button is found in the test's own controls and used again after the script that set it
    // up has been replaced, so it must not be destroyed with that script.
    auto* blocker = dynamic_cast<game::controls::Button*>(controls_.FindControl(Tutorial::BlockerName()));
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->IsEnabled());

    log().clear();
    // Set by hand, since no click has led to this turn.
    level.GetTurns().GetCurrent().press_position = {500, 200};
    level.MakeBomb(level.GetTurns());
    // Making the bomb loads the new script at once, but its hint is shown only at the end of the
    // turn.
    EXPECT_EQ(partners_.Lines("tutorial"), (Log{"tutorial bomb"}));
    EXPECT_FALSE(blocker->IsEnabled());
    // The old script is gone: its click must reach nothing.
    blocker->GetButtonImpl().Click.emit(blocker);
    level.GetTurns().EndTurn();
    // The log was cleared before the bomb, so this one line also says that the old script's hint
    // went without being reported as hidden.
    EXPECT_EQ(partners_.Lines("hint"), (Log{"hint shown 0 data/tutorials/a.scene"}));
}

} // namespace
