/*
 * Plays small levels built from a row of monsters and checks what collecting a chain does to
 * score, combo, mana, sounds and the end of the level. Play starts the level, runs one frame so
 * that neighbours link, and empties the recordings; a test then taps a shape, moves the mana or
 * closes turns by hand. The level reports to recording partners that share one log, which tests
 * compare exactly or by the prefix of its lines. Because of that, a test that prepares the level
 * through its own calls has to clear the log again before the action it checks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/born_shape.h"

namespace {

using namespace level_testing;

// count same-coloured monsters in a row, 80 pixels apart, linked by a frame.
LevelFile Row(int count, int energy = 100, int colour = 0)
{
    LevelFile file;
    for (int i = 0; i < count; ++i)
        file.shapes.push_back(Monster(60 + 80.0f * i, 200, colour));
    // The default of 100 fills the mana bar, so a tap can't end the level unless a test lowers the
    // mana first.
    file.properties = StillField(energy);
    return file;
}

class LevelChainTest : public LevelFixture {
protected:
    // Starts the level and lets the shapes link.
    Level& Play(const LevelFile& file, int number = 1, int mode = LevelProfile::Standard,
               norv::lib3d::node::Node* scene = nullptr)
    {
        Level& level = Start(file, number, mode, scene);
        // Without this frame the monsters aren't linked yet and a tap would find no chain to
        // collect.
        Frame();
        log().clear();
        // Sounds are kept apart from the log, so both have to be emptied for exact comparisons.
        partners_.effects.clear();
        return level;
    }
    // Lets the level's mana fall or rise to value.
    static void ManaTo(Level& level, float value) { level.AddMana(value - level.GetMana()); }
};

TEST_F(LevelChainTest, PlainChainsScoreByTheirLength)
{
    struct Case {
        int members;
        int points;
    };
    // The worth of a member rises with the length: 25 in chains of 2 and 4, 50 from 5 on, 75 at
    // 10. So 4 x 25 = 100 but 5 x 50 = 250, and 9 x 50 = 450 but 10 x 75 = 750. The cases sit on
    // both sides of each step.
    for (const Case& c : {Case{2, 50}, Case{4, 100}, Case{5, 250}, Case{9, 450}, Case{10, 750}}) {
        SCOPED_TRACE(c.members);
        Level& level = Play(Row(c.members));
        level.Tap(60, 200);
        EXPECT_EQ(partners_.Lines("collect "),
                  Log{"collect " + std::to_string(c.members) + " 0 " + std::to_string(c.points) + " " +
                      std::to_string(c.points)});
        EXPECT_EQ(level.GetScore(), c.points);
        EXPECT_EQ(partners_.hud->GetScore(), c.points);
        level_.reset();
    }
}

TEST_F(LevelChainTest, StarredMonstersMultiplyByTheRunOfTurnsThatCollectedThem)
{
    // A chain of six with one starred monster, after turns that collected 1
    // and 2 (newest first) and one that collected none: (6 x 50 + 200) x 4.
    LevelFile file = Row(5, 50);
    file.shapes.push_back(Starred(460, 200));
    Level& level = Play(file);
    // Oldest first: the turn with none breaks the run, then 2 and 1 add up to 3. The starred
    // monster in the tapped chain makes it 4.
    for (int collected : {0, 2, 1}) {
        level.GetTurns().GetCurrent().monsters_collected = collected;
        level.GetTurns().EndTurn();
    }
    // Closing the turns by hand has already shown combos of its own, which would spoil the exact
    // comparison below.
    log().clear();
    partners_.effects.clear();
    level.Tap(60, 200);
    EXPECT_EQ(partners_.Lines("collect "), Log{"collect 6 1 2000 2000"});
    EXPECT_EQ(partners_.Lines("hud combo "), Log{"hud combo 4 at 60 200"});
    EXPECT_EQ(level.GetTurns().GetBestCombo(), 4);
    // No tap cost: a starred monster came with the chain, and gave 10.
    EXPECT_EQ(level.GetMana(), 60);
    EXPECT_EQ(partners_.effects, (std::vector<int>{GameSound::MonsterCollected, GameSound::GroupRemoved}));
}

TEST_F(LevelChainTest, AFirstTurnMultipliesByItsOwnStarredMonstersOnly)
{
    LevelFile file = Row(2);
    file.shapes.push_back(Starred(220, 200));
    file.shapes.push_back(Starred(300, 200));
    Level& level = Play(file);
    level.Tap(60, 200);
    // (4 x 25 + 2 x 200) x 2.
    EXPECT_EQ(partners_.Lines("collect "), Log{"collect 4 2 1000 1000"});
}

TEST_F(LevelChainTest, ATurnWithoutStarredMonstersEndsTheRun)
{
    Level& level = Play(Row(2));
    TurnTracker& turns = level.GetTurns();
    std::vector<int> combos;
    for (int collected : {1, 2, 0, 3, 1}) {
        // The combo is read before EndTurn, which files the current record among the past ones and
        // starts an empty one.
        turns.GetCurrent().monsters_collected = collected;
        combos.push_back(turns.CurrentCombo());
        turns.EndTurn();
    }
    // A run adds up until a turn without any: 1, then 1 + 2 = 3. The empty turn gives 1, not 0, so
    // that it can serve as a multiplier. Then 3 starts afresh and 3 + 1 = 4.
    EXPECT_EQ(combos, (std::vector<int>{1, 3, 1, 3, 4}));
    EXPECT_EQ(turns.GetBestCombo(), 4);
    EXPECT_EQ(turns.GetTurnCount(), 5);
    EXPECT_EQ(turns.GetPastTurns().front()->monsters_collected, 1);
    // The turns with a combo of 1 show nothing. The place is 0 0 because these turns were never
    // given a press position.
    EXPECT_EQ(partners_.Lines("hud combo "), (Log{"hud combo 3 at 0 0", "hud combo 3 at 0 0", "hud combo 4 at 0 0"}));
}

TEST_F(LevelChainTest, AComboOfTwoIsShownAndOneIsNot)
{
    Level& level = Play(Row(2));
    TurnTracker& turns = level.GetTurns();
    turns.GetCurrent().press_position = {100, 200};
    turns.GetCurrent().monsters_collected = 1;
    turns.EndTurn();
    EXPECT_EQ(partners_.Lines("hud combo "), Log{});
    // Set again because ending the turn replaced the record. The combo has to appear at the newer
    // press, not at the first one.
    turns.GetCurrent().press_position = {140, 220};
    turns.GetCurrent().monsters_collected = 1;
    turns.EndTurn();
    EXPECT_EQ(partners_.Lines("hud combo "), Log{"hud combo 2 at 140 220"});
}

TEST_F(LevelChainTest, ACollectedTurnRecordsEachShapeAndClosesTheTurn)
{
    LevelFile file = Row(2, 100, 3);
    Level& level = Play(file);
    // Taken before the tap, while both shapes are still in place.
    const norv::math::Vector2<float> first = ShapeAt(0)->GetPixelPosition();
    const norv::math::Vector2<float> second = ShapeAt(1)->GetPixelPosition();
    level.Tap(140, 200);
    ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
    const TurnRecord& turn = *level.GetTurns().GetPastTurns().front();
    // The record holds the position of the shape that was picked, and the tap at 140 picks the
    // second one.
    EXPECT_EQ(turn.press_position.x, second.x);
    EXPECT_EQ(turn.press_position.y, second.y);
    ASSERT_EQ(turn.removed_shapes.size(), 2u);
    // The picked shape dies first: the chain starts with it.
    const RemovedShapeEntry& entry = turn.removed_shapes.front();
    EXPECT_EQ(entry.kind, Shape::CharacterKind);
    EXPECT_EQ(entry.colour_index, 3);
    EXPECT_EQ(entry.position.x, second.x);
    EXPECT_EQ(turn.removed_shapes.back().position.x, first.x);
    EXPECT_FALSE(entry.frozen);
    EXPECT_FALSE(entry.bubble);
    EXPECT_EQ(level.GetTurns().GetCurrent().removed_shapes.size(), 0u);
    EXPECT_EQ(level.GetIdleTime(), 0);
}

TEST_F(LevelChainTest, ATapCostsLessInTheRedZone)
{
    struct Case {
        float mana;
        float after;
    };
    // A tap costs 1 at 15 or below and 2 above it: 15 gives 14, but 15.5 gives 13.5. The values
    // are whole or halves, so exact comparison is fine.
    for (const Case& c : {Case{15, 14}, Case{15.5f, 13.5f}, Case{1.5f, 0.5f}, Case{100, 98}}) {
        SCOPED_TRACE(c.mana);
        Level& level = Play(Row(2));
        ManaTo(level, c.mana);
        level.Tap(60, 200);
        EXPECT_EQ(level.GetMana(), c.after);
        level_.reset();
    }
}

TEST_F(LevelChainTest, ManaRunOutIsNotifiedOnceAndLosesTheLevel)
{
    Level& level = Play(Row(2));
    ManaTo(level, 1);
    log().clear();
    // Goes below zero on purpose: 1 - 2 has to stop at 0, with one notice to the bar and one loss.
    level.AddMana(-2);
    EXPECT_EQ(partners_.Lines("hud mana "), Log{"hud mana 0"});
    EXPECT_EQ(partners_.Lines("end "), Log{"end lost mana"});
    EXPECT_TRUE(level.IsLost());
    EXPECT_EQ(level.GetMana(), 0);
    // Over is over.
    level.AddMana(-5);
    level.Finish(LevelEvents::EndCause::Goal);
    EXPECT_EQ(partners_.Lines("end "), Log{"end lost mana"});
    EXPECT_EQ(partners_.effects, std::vector<int>{GameSound::LevelLost});
}

TEST_F(LevelChainTest, ManaStopsAtAHundred)
{
    Level& level = Play(Row(2));
    ManaTo(level, 99);
    log().clear();
    level.AddMana(10);
    // The first call goes from 99 to 100, the second changes nothing. Only a real change may be
    // told, hence one line in each list below.
    level.AddMana(10);
    EXPECT_EQ(level.GetMana(), 100);
    EXPECT_EQ(partners_.Lines("hud mana "), Log{"hud mana 100"});
    EXPECT_EQ(partners_.Lines("mana "), Log{"mana 100"});
}

TEST_F(LevelChainTest, ALevelWithoutEnergyNeverMovesItsMana)
{
    // Zero and negative energy behave alike: mana stays at 0, isn't reported, and being at 0
    // doesn't lose the level. Tapping still works.
    for (int energy : {0, -20}) {
        SCOPED_TRACE(energy);
        Level& level = Play(Row(4, energy));
        level.AddMana(-50);
        level.AddMana(30);
        level.Tap(60, 200);
        EXPECT_EQ(level.GetMana(), 0);
        EXPECT_FALSE(level.IsFinished());
        EXPECT_EQ(partners_.Lines("mana "), Log{});
        EXPECT_EQ(partners_.Lines("hud mana "), Log{});
        level_.reset();
    }
}

TEST_F(LevelChainTest, EndlessManaStartsFullAndStaysFull)
{
    // The points have to be set before the level starts, because they decide the mana it starts
    // with: 100 here, although the file says 40.
    CurrentPlayer().SetPoints(100000);
    LevelFile file = Row(2, 40);
    file.shapes.push_back(Monster(60, 500, 1));
    file.shapes.push_back(Monster(140, 500, 1));
    Level& level = Play(file);
    EXPECT_EQ(level.GetMana(), 100);
    level.Tap(60, 200);
    level.Tap(60, 500);
    level.AddMana(-100);
    EXPECT_EQ(level.GetMana(), 100);
    EXPECT_FALSE(level.IsFinished());
}

TEST_F(LevelChainTest, ALongChainBearsAStarredMonsterOnADayLevelOnly)
{
    {
        Level& level = Play(Row(5));
        level.Tap(220, 200);
        // The five collected monsters are still in the list beside the new one. They leave it in
        // the next frame, as the check after Frame shows.
        ASSERT_EQ(level.GetShapes().size(), 6u);
        auto* born = dynamic_cast<BornShape*>(level.GetShapes().back());
        ASSERT_NE(born, nullptr);
        EXPECT_EQ(born->GetColourIndex(), 0);
        // The new monster appears where the tapped one stood, the middle of the five at 60 + 2 x
        // 80 = 220, and takes the colour of the chain.
        EXPECT_EQ(born->GetPixelPosition().x, 220);
        EXPECT_EQ(born->GetPixelPosition().y, 200);
        EXPECT_NE(born->GetPicture(), nullptr);
        EXPECT_EQ(partners_.Lines("shape "), Log{"shape born 0 at 220 200"});
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ShapeAt(i)->GetMergeTarget(), born->GetPicture());
        EXPECT_EQ(level.GetTurns().GetPastTurns().front()->monsters_born, 1);
        EXPECT_EQ(partners_.effects, (std::vector<int>{GameSound::MonsterEvolved, GameSound::GroupRemoved}));
        Frame();
        EXPECT_EQ(level.GetShapes(), (std::list<Shape*>{born}));
        level_.reset();
    }
    // The same row and the same tap at night, so the background alone makes the difference.
    LevelFile night = Row(5);
    night.properties.push_back({"backgroundType", "BackgroundNight"});
    Level& level = Play(night);
    level.Tap(220, 200);
    EXPECT_EQ(partners_.Lines("shape "), Log{});
    EXPECT_EQ(level.GetTurns().GetPastTurns().front()->monsters_born, 0);
}

TEST_F(LevelChainTest, AReachedStarGoalBearsNoMoreMonstersAndWinsAtTheTurnEnd)
{
    LevelFile file = Row(5);
    file.shapes.push_back(Monster(60, 500, 2));
    file.shapes.push_back(Starred(140, 500, 2));
    file.properties.push_back({"starCountGoal", "1"});
    Level& level = Play(file);
    // Collects the pair of colour 2, whose starred monster meets the goal of 1. The row of five is
    // left untouched for the second half of the test.
    level.Tap(60, 500);
    EXPECT_EQ(partners_.hud->GetCollectedColours(), std::vector<int>{2});
    EXPECT_TRUE(level.IsFinished());
    EXPECT_FALSE(level.IsLost());
    // The win falls inside the closing of the turn: the turn is told first, then the end, and the
    // achievements hear of the end before they hear of the turn.
    EXPECT_TRUE(InOrder(log(), {"turn 1 combo 1", "end won goal", "achievements end", "achievements turn"}));
    EXPECT_EQ(partners_.effects, (std::vector<int>{GameSound::LevelComplete, GameSound::MonsterCollected,
                                                   GameSound::GroupRemoved}));
    EXPECT_NE(player().Find(&level, "FinishAnimation"), nullptr);
    // The win's clean-up collects the row: no monster is born any more.
    level.CollectChain(ShapeAt(0)->GetChain(), nullptr);
    EXPECT_EQ(partners_.Lines("shape "), Log{});
}

TEST_F(LevelChainTest, TheResultIsRecordedForAWinOrInZen)
{
    struct Case {
        int mode;
        bool won;
        std::string result;
        bool unlocked;
    };
    const Case cases[] = {
        {LevelProfile::Standard, true, "result won 50 50 2", true},
        {LevelProfile::Standard, false, "result lost 50 0 0", false},
        {LevelProfile::Zen, false, "result lost 50 50 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The first case unlocks level 2 in the player's profile. Without a fresh player the later
        // cases, which expect it locked, would fail.
        PlayerManager::Reset();
        Level& level = Play(Row(2), 1, c.mode, NewField());
        level.Tap(60, 200);
        if (c.won)
            level.Finish(LevelEvents::EndCause::Goal);
        else
            level.GameOver(LevelEvents::EndCause::Idle);
        log().clear();
        level.ReportResult();
        EXPECT_EQ(log(), (Log{c.result, std::string("show result 50") + (c.won ? " won" : " lost")}));
        // Unlocking takes a win. The Zen loss keeps its 50 points in the result, yet the next
        // level stays locked.
        EXPECT_EQ(!CurrentPlayer().GetLevels().GetLevelProfile(2).locked, c.unlocked);
        level_.reset();
    }
}

TEST_F(LevelChainTest, TheManaBarsDangerZoneBringsTheManaTutorialOncePerPlayer)
{
    partners_.with_tutorial = true;
    Level& level = Play(Row(2));
    // 15 already lies in the danger zone, the same limit at which a tap gets cheaper. Rising to 16
    // leaves it and is reported to the running script.
    ManaTo(level, 15);
    EXPECT_EQ(partners_.Lines("tutorial "), (Log{"tutorial finished", "tutorial load mana_danger"}));
    EXPECT_EQ(CurrentPlayer().GetManaDangerHints(), 1);
    ASSERT_NE(level.GetTutorial(), nullptr);
    EXPECT_TRUE(level.GetTutorial()->IsManaDanger());
    log().clear();
    ManaTo(level, 16);
    EXPECT_EQ(partners_.Lines("tutorial "), (Log{"tutorial finished", "tutorial event ManaNotDanger"}));

    // The player has seen it: the next level only ends the running script.
    Level& next = Play(Row(2));
    // Deep in the zone again, but the player's hint count is already 1, so no script is loaded and
    // the count stays.
    ManaTo(next, 10);
    EXPECT_EQ(partners_.Lines("tutorial "), Log{"tutorial finished"});
    EXPECT_EQ(CurrentPlayer().GetManaDangerHints(), 1);
}

} // namespace
