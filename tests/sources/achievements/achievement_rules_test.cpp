// The achievements' rules, each at its threshold and just below it, on a
// started level whose bar, score, mana and turn records the case sets.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "quobble/achievements/achievement_level_end_rules.h"
#include "quobble/achievements/achievement_play_rules.h"
#include "quobble/achievements/achievement_total_rules.h"
#include "quobble/achievements/achievement_turn_rules.h"
#include "quobble/achievements/achievement_water_rules.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/rock_shape.h"
#include "silent_sound.h"

namespace {

using level_testing::LevelFile;
using level_testing::StillField;

// Entries are built directly, without playing a turn. The kind tells starred from plain monsters,
// and frozen is what the ice rules look at.
RemovedShapeEntry Entry(int kind, int colour, bool frozen = false)
{
    RemovedShapeEntry entry;
    entry.kind = kind;
    entry.colour_index = colour;
    entry.frozen = frozen;
    return entry;
}

// A starred monster's entry of that colour, counted in the record.
void Collect(TurnRecord& record, int colour, bool frozen = false)
{
    // The counter and the entry go up together, so a rule sees the same turn whichever of the two
    // it reads.
    ++record.monsters_collected;
    record.removed_shapes.push_back(Entry(Shape::BornKind, colour, frozen));
}

// Turn records, oldest first, each a list of starred colours; the last is
// the current one.
void Turns(TurnTracker& turns, const std::vector<std::vector<int>>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (int colour : records[i])
            Collect(turns.GetCurrent(), colour);
        // No EndTurn after the last list, as OnTurn looks at the turn still open. With {{0, 1},
        // {2, 3}, {4}} two turns are closed and the one holding 4 is current.
        if (i + 1 < records.size())
            turns.EndTurn();
    }
}

// What a case's level is.
struct LevelSetup {
    // Cases name only the fields they change. Designated initialisers must follow the order of
    // declaration, so a new field has to be placed with the existing cases in mind.
    int goal = 0;
    int energy = 100;
    int background = LevelParameters::DayBackground;
    // Below 0, so the water rules sit out unless a case raises it.
    float water = -50;
    int mode = LevelProfile::Standard;
    // The monsters bar's colours.
    std::vector<int> bar{};
    int score = 0;
};

using Make = std::function<std::unique_ptr<AchievementBase>()>;
using Prepare = std::function<void(Level&, TurnTracker&)>;

template <class T>
Make Of()
{
    // A factory and not an object: each case then gets an achievement without counts or marks from
    // an earlier one.
    return [] { return std::make_unique<T>("rule"); };
}

// Which call decides the case. Check makes just that one, so a turn rule is never also offered the
// level's end.
enum class Hook { Turn, End };

struct Case {
    const char* what;
    Make make;
    LevelSetup setup;
    Prepare prepare;
    Hook hook;
    bool unlocks;
};

// For cases that the setup alone describes.
const Prepare nothing = [](Level&, TurnTracker&) {};

class AchievementRules : public level_testing::LevelFixture {
protected:
    AchievementRules()
    {
        // Odd values on purpose of telling them apart: a rule that ignored the balance file would
        // miss the thresholds tested at 4321 and 1234.
        Write("data/balance.xml", "<Balance><Property Name=\"MoneybagsScore\" Value=\"4321\"/>"
                                  "<Property Name=\"EpicfailScore\" Value=\"1234\"/></Balance>");
        // Drops the balance loaded so far, so that the next use reads the file just written.
        Balance::Reset();
    }

    // Started on the fixture's field with the setup's parameters, bar and
    // score.
    Level& Play(const LevelSetup& setup, const LevelFile& file = {{}, {}, StillField()})
    {
        // A copy, because the energy has to be among the properties when the level loads, and the
        // caller's file stays as it was.
        LevelFile changed = file;
        changed.properties.emplace_back("levelEnergy", std::to_string(setup.energy));
        Load(changed, 1, setup.mode);
        LevelParameters& parameters = level_->GetParameters();
        // Goal, background and water are set after loading, so they replace what the file gave,
        // and before Start, so the level starts with them.
        parameters.star_goal = setup.goal;
        parameters.background = setup.background;
        *parameters.water_level = setup.water;
        level_->Start(field());
        // Fills the bar through the same call that a collected monster makes, after Start. The
        // order of the colours is kept, which Aesthete, 5050 and Zebra depend on.
        for (int colour : setup.bar) {
            BornShape monster(&level_->GetWorld(), norv::Atom(), colour);
            partners_.hud->OnMonsterCollected(monster);
        }
        level_->AddScore(setup.score);
        return *level_;
    }

    void Check(const std::vector<Case>& cases)
    {
        // Runs each case on its own level and achievement in the order of real play: level start,
        // then what happens in it, then the one deciding call.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Level& level = Play(c.setup);
            std::unique_ptr<AchievementBase> achievement = c.make();
            achievement->OnLevelStart(level);
            // A tracker apart from the level's own. It is handed to OnTurn only, so records
            // prepared for a case with Hook::End would go unseen.
            TurnTracker turns(nullptr);
            c.prepare(level, turns);
            if (c.hook == Hook::Turn)
                achievement->OnTurn(level, turns);
            else
                achievement->OnLevelEnd(level);
            EXPECT_EQ(achievement->IsAchieved(), c.unlocks);
        }
    }

    // Unlocking plays a sound, so one has to be in place for as long as the tests run.
    SilentSound sound_;
};

Prepare Records(const std::vector<std::vector<int>>& records)
{
    // The records are captured by value: the braced lists in the tables are gone by the time the
    // case runs.
    return [records](Level&, TurnTracker& turns) { Turns(turns, records); };
}

// All entries go into the current turn; the number of bombs is set there too.
Prepare Entries(const std::vector<RemovedShapeEntry>& entries, int bombs = 0)
{
    return [entries, bombs](Level&, TurnTracker& turns) {
        for (const RemovedShapeEntry& entry : entries)
            turns.GetCurrent().removed_shapes.push_back(entry);
        turns.GetCurrent().bombs_exploded = bombs;
    };
}

Prepare Mana(float spent)
{
    // Taken from the setup's energy, so with the default of 100 spending 85 leaves 15.
    return [spent](Level& level, TurnTracker&) { level.AddMana(-spent); };
}

std::vector<RemovedShapeEntry> Repeated(int count, int colour)
{
    // Plain monsters, not starred ones, as a chain counts by colour alone.
    return std::vector<RemovedShapeEntry>(static_cast<std::size_t>(count), Entry(Shape::CharacterKind, colour));
}

std::vector<RemovedShapeEntry> Joined(std::vector<RemovedShapeEntry> a, const std::vector<RemovedShapeEntry>& b)
{
    // The first list is taken by value and extended, so neither argument changes.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AchievementRules, TurnRulesAtTheirThresholds)
{
    // Winning means as many starred monsters in the bar as the goal asks. Both setups hold one,
    // which meets a goal of 1 and misses a goal of 2.
    const LevelSetup won{.goal = 1, .bar = {0}};
    const LevelSetup lost{.goal = 2, .bar = {0}};
    // Most rules get a case on the threshold and one just short of it. MonsterFinger adds up turns
    // in a row, 2 + 2 + 1 making five, but needs a starred monster in the current turn and starts
    // over after a turn without one. Rainbow looks at the current turn and the two before it.
    // Aesthete wants three neighbours of one colour in the bar, while ColorManiac counts five
    // anywhere in it; its failing bar holds four each of colours 1 and 2.
    Check({
        {"finger: five in the turn", Of<AchievementMonsterFinger>(), {}, Records({{0, 1, 2, 3, 4}}), Hook::Turn, true},
        {"finger: four", Of<AchievementMonsterFinger>(), {}, Records({{0, 1, 2, 3}}), Hook::Turn, false},
        {"finger: one on four", Of<AchievementMonsterFinger>(), {}, Records({{0, 1}, {2, 3}, {4}}), Hook::Turn, true},
        {"finger: a combo of five without its own", Of<AchievementMonsterFinger>(), {}, Records({{0, 1, 2, 3, 4}, {}}),
         Hook::Turn, false},
        {"finger: a turn without any breaks the combo", Of<AchievementMonsterFinger>(), {},
         Records({{0, 1, 2, 3}, {}, {4}}), Hook::Turn, false},
        {"escape: won at 15 mana", Of<AchievementNarrowEscape>(), won, Mana(85), Hook::Turn, true},
        {"escape: won at 15.5", Of<AchievementNarrowEscape>(), won, Mana(84.5f), Hook::Turn, false},
        {"escape: not won", Of<AchievementNarrowEscape>(), lost, Mana(90), Hook::Turn, false},
        {"escape: a level without mana", Of<AchievementNarrowEscape>(), {.goal = 1, .energy = 0, .bar = {0}}, nothing,
         Hook::Turn, false},
        {"rainbow: five colours in the turn", Of<AchievementRainbow>(), {}, Records({{0, 1, 2, 3, 4}}), Hook::Turn,
         true},
        {"rainbow: four colours", Of<AchievementRainbow>(), {}, Records({{0, 1, 2, 3, 3}}), Hook::Turn, false},
        {"rainbow: over the two turns before", Of<AchievementRainbow>(), {}, Records({{1, 2}, {3, 4}, {0}}),
         Hook::Turn, true},
        {"rainbow: not from a third turn back", Of<AchievementRainbow>(), {}, Records({{3, 4}, {1}, {2}, {0}}),
         Hook::Turn, false},
        {"rainbow: plain monsters give no colour", Of<AchievementRainbow>(), {},
         [](Level&, TurnTracker& turns) {
             // The starred ones give colours 0, 1 and 2. Were the two plain entries counted as
             // well, there would be five.
             Turns(turns, {{0, 0, 1, 1, 2}});
             turns.GetCurrent().removed_shapes.push_back(Entry(Shape::CharacterKind, 3));
             turns.GetCurrent().removed_shapes.push_back(Entry(Shape::CharacterKind, 4));
         },
         Hook::Turn, false},
        {"moneybags: the balance's score", Of<AchievementMoneyBags>(), {.score = 4321}, nothing, Hook::Turn, true},
        {"moneybags: one less", Of<AchievementMoneyBags>(), {.score = 4320}, nothing, Hook::Turn, false},
        {"chain master: fifteen of a colour", Of<AchievementChainMaster>(), {}, Entries(Repeated(15, 2)), Hook::Turn,
         true},
        {"chain master: fourteen and another", Of<AchievementChainMaster>(), {},
         Entries(Joined(Repeated(14, 2), Repeated(1, 3))), Hook::Turn, false},
        {"chain master: fifteen without colour", Of<AchievementChainMaster>(), {}, Entries(Repeated(15, -1)),
         Hook::Turn, false},
        {"lightnings: three bombs", Of<AchievementChainLightnings>(), {}, Entries({}, 3), Hook::Turn, true},
        {"lightnings: two", Of<AchievementChainLightnings>(), {}, Entries({}, 2), Hook::Turn, false},
        {"aesthete: three in a row", Of<AchievementAesthete>(), {.goal = 5, .bar = {2, 1, 1, 1}}, nothing,
         Hook::Turn, true},
        {"aesthete: twice two", Of<AchievementAesthete>(), {.goal = 5, .bar = {1, 1, 2, 1, 1}}, nothing, Hook::Turn,
         false},
        {"kaleidoscope: five colours", Of<AchievementKaleidoscope>(), {.goal = 6, .bar = {0, 1, 2, 3, 4}}, nothing,
         Hook::Turn, true},
        {"kaleidoscope: four", Of<AchievementKaleidoscope>(), {.goal = 6, .bar = {0, 1, 2, 3, 3, 0}}, nothing,
         Hook::Turn, false},
        {"color maniac: five of a colour", Of<AchievementColorManiac>(), {.goal = 9, .bar = {2, 0, 2, 2, 1, 2, 2}},
         nothing, Hook::Turn, true},
        {"color maniac: four", Of<AchievementColorManiac>(), {.goal = 9, .bar = {2, 0, 2, 2, 1, 2, 1, 1, 1}},
         nothing, Hook::Turn, false},
        {"titanic: ice in the turn", Of<AchievementTitanic>(), {}, Entries({Entry(0, 1), Entry(0, 2, true)}),
         Hook::Turn, true},
        {"titanic: ice in an earlier turn", Of<AchievementTitanic>(), {},
         [](Level&, TurnTracker& turns) {
             // The frozen entry belongs to a turn that has ended, and the current one has none, so
             // Titanic must not look back.
             turns.GetCurrent().removed_shapes.push_back(Entry(0, 1, true));
             turns.EndTurn();
             turns.GetCurrent().removed_shapes.push_back(Entry(0, 1));
         },
         Hook::Turn, false},
    });
}

TEST_F(AchievementRules, BlackJackOnLevelTwentyOne)
{
    struct Row {
        int number;
        int score;
        bool unlocks;
    };
    for (const Row& row : {Row{21, 21000, true}, Row{21, 20999, false}, Row{20, 30000, false}}) {
        // Puts both numbers into one trace value: level 21 with 21000 points shows as 2121000.
        SCOPED_TRACE(row.number * 100000 + row.score);
        Level& level = Play({.score = row.score});
        LevelProfile profile;
        profile.number = row.number;
        // The level number comes from the profile, which LevelSetup cannot express, so these rows
        // do not go through Check. The score has to reach 21000, and more points on level 20 do
        // not help.
        level.SetProfile(&profile);
        AchievementBlackJack rule("BlackJack");
        rule.OnTurn(level, level.GetTurns());
        EXPECT_EQ(rule.IsAchieved(), row.unlocks);
    }
}

TEST_F(AchievementRules, TheBillionaireCountsTheZenRecordsWithTheRunningScore)
{
    struct Row {
        const char* what;
        int mode;
        int recorded;
        int score;
        bool unlocks;
    };
    // The other Zen records hold 999000, a Standard record 500000.
    const Row rows[] = {
        {"a new Zen level reaching the sum", LevelProfile::Zen, 0, 1000, true},
        {"one point short", LevelProfile::Zen, 0, 999, false},
        {"its own record is replaced by the score", LevelProfile::Zen, 5000, 1000, true},
        {"and not added to it", LevelProfile::Zen, 5000, 999, false},
        {"a Standard level's record is subtracted too", LevelProfile::Standard, 2000, 3000, true},
        {"short by its record", LevelProfile::Standard, 2000, 2999, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The level goes before the records do, as it may point at a profile that clear()
        // destroys.
        level_.reset();
        std::vector<LevelProfile>& records = CurrentPlayer().GetLevels().GetLevelProfiles();
        records.clear();
        // Appends a record for the file that the fixture's level uses. Number and mode together
        // tell the records apart, as number 1 exists in both modes.
        const auto record = [&records](int number, int mode, int score) {
            LevelProfile profile;
            profile.number = number;
            profile.mode = mode;
            profile.file_name = "test";
            profile.score = score;
            records.push_back(profile);
        };
        // Level 1 is the one played. Its recorded score goes into the row's mode, and the other
        // mode gets a value that should not matter.
        record(1, LevelProfile::Standard, row.mode == LevelProfile::Standard ? row.recorded : 500000);
        record(2, LevelProfile::Standard, 500000);
        record(1, LevelProfile::Zen, row.mode == LevelProfile::Zen ? row.recorded : 0);
        record(2, LevelProfile::Zen, 600000);
        record(3, LevelProfile::Zen, 399000);
        // Started after the last push_back, which may move the profiles in memory.
        Level& level = Play({.mode = row.mode, .score = row.score});
        AchievementBillionaire rule("Billionaire");
        rule.OnTurn(level, level.GetTurns());
        EXPECT_EQ(rule.IsAchieved(), row.unlocks);
    }
}

TEST_F(AchievementRules, IceBabyWaitsForTheScoreAndGivesUpOnIce)
{
    struct Row {
        const char* what;
        int score;
        bool ice_before;
        bool unlocks;
        bool active;
    };
    // The score of 20000 is what triggers the look at the ice. Below it the rule stays active even
    // with ice on record; at it, ice in any turn so far ends the chance by clearing the active
    // flag.
    const Row rows[] = {
        {"no ice at the score", 20000, false, true, true},
        {"below the score", 19999, false, false, true},
        {"ice in an earlier turn", 20000, true, false, false},
        {"ice below the score changes nothing yet", 19999, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level& level = Play({.score = row.score});
        TurnTracker turns(nullptr);
        // The ice goes into a turn that is then closed, and the current turn has none. Titanic
        // would find nothing here, but IceBaby must.
        turns.GetCurrent().removed_shapes.push_back(Entry(0, 1, row.ice_before));
        turns.EndTurn();
        turns.GetCurrent().removed_shapes.push_back(Entry(0, 2));
        // OnLevelStart is not called, so the row below the score also shows that a new achievement
        // starts out active.
        AchievementIceBaby rule("IceBaby");
        rule.OnTurn(level, turns);
        EXPECT_EQ(rule.IsAchieved(), row.unlocks);
        EXPECT_EQ(rule.IsActive(), row.active);
    }
}

TEST_F(AchievementRules, LevelEndRulesAtTheirThresholds)
{
    const auto seconds = [](float time) {
        return [time](Level& level, TurnTracker&) {
            // The level is stopped and given its whole time in a single Update, without stepping
            // through a minute of frames.
            level.SetRunning(false);
            level.Update(time);
        };
    };
    const int night = LevelParameters::NightBackground;
    const int underwater = LevelParameters::UnderwaterBackground;
    // ShortNight and QuickDiver need a win in under 60 seconds, so 59.9 passes and 60 does not,
    // each on its own background. 5050 wants one colour and then the other without going back, and
    // an odd number may split 2 to 1. Zebra wants two colours taking turns. Both refuse a single
    // monster. EpicFail needs the balance's score with an empty bar, so even 9999 points fail with
    // one starred monster in it.
    Check({
        {"short night: won at once", Of<AchievementShortNight>(), {.goal = 1, .background = night, .bar = {0}},
         seconds(59.9f), Hook::End, true},
        {"short night: a minute", Of<AchievementShortNight>(), {.goal = 1, .background = night, .bar = {0}},
         seconds(60), Hook::End, false},
        {"short night: by day", Of<AchievementShortNight>(), {.goal = 1, .bar = {0}}, nothing, Hook::End, false},
        {"short night: lost", Of<AchievementShortNight>(), {.goal = 2, .background = night, .bar = {0}}, nothing,
         Hook::End, false},
        {"quick diver: won at once", Of<AchievementQuickDiver>(), {.goal = 1, .background = underwater, .bar = {0}},
         seconds(59.9f), Hook::End, true},
        {"quick diver: a minute", Of<AchievementQuickDiver>(), {.goal = 1, .background = underwater, .bar = {0}},
         seconds(60), Hook::End, false},
        {"quick diver: at night", Of<AchievementQuickDiver>(), {.goal = 1, .background = night, .bar = {0}}, nothing,
         Hook::End, false},
        {"5050: blue, blue, red", Of<Achievement5050>(), {.goal = 3, .bar = {0, 0, 1}}, nothing, Hook::End, true},
        {"5050: blue, red", Of<Achievement5050>(), {.goal = 2, .bar = {0, 1}}, nothing, Hook::End, true},
        {"5050: blue, red, blue", Of<Achievement5050>(), {.goal = 3, .bar = {0, 1, 0}}, nothing, Hook::End, false},
        {"5050: one colour", Of<Achievement5050>(), {.goal = 3, .bar = {1, 1, 1}}, nothing, Hook::End, false},
        {"5050: a single monster", Of<Achievement5050>(), {.goal = 1, .bar = {1}}, nothing, Hook::End, false},
        {"5050: not won", Of<Achievement5050>(), {.goal = 4, .bar = {0, 0, 1}}, nothing, Hook::End, false},
        {"zebra: red, blue, red, blue", Of<AchievementZebra>(), {.goal = 4, .bar = {1, 0, 1, 0}}, nothing, Hook::End,
         true},
        {"zebra: two colours", Of<AchievementZebra>(), {.goal = 2, .bar = {1, 0}}, nothing, Hook::End, true},
        {"zebra: red, blue, blue", Of<AchievementZebra>(), {.goal = 3, .bar = {1, 0, 0}}, nothing, Hook::End, false},
        {"zebra: red, red", Of<AchievementZebra>(), {.goal = 2, .bar = {1, 1}}, nothing, Hook::End, false},
        {"zebra: a single monster", Of<AchievementZebra>(), {.goal = 1, .bar = {1}}, nothing, Hook::End, false},
        {"zebra: not won", Of<AchievementZebra>(), {.goal = 3, .bar = {1, 0}}, nothing, Hook::End, false},
        {"epic fail: the balance's score without a starred", Of<AchievementEpicFail>(), {.goal = 3, .score = 1234},
         nothing, Hook::End, true},
        {"epic fail: one less", Of<AchievementEpicFail>(), {.goal = 3, .score = 1233}, nothing, Hook::End, false},
        {"epic fail: one starred", Of<AchievementEpicFail>(), {.goal = 3, .bar = {2}, .score = 9999}, nothing,
         Hook::End, false},
    });
}

TEST_F(AchievementRules, HomelessMonstersCountsTheStarredLeftOnTheField)
{
    for (int count : {9, 10}) {
        LevelFile file{{}, {}, StillField()};
        // Lays the monsters out in rows of eight, 80 apart. The integer division moves on a row:
        // number 9 stands at 180, 280.
        for (int i = 0; i < count; ++i)
            file.shapes.push_back(level_testing::Starred(100.0f + 80.0f * static_cast<float>(i % 8),
                                                         200.0f + 80.0f * static_cast<float>(i / 8)));
        // A plain monster joins them. With nine starred there are ten on the field, so counting
        // them all would unlock too early.
        file.shapes.push_back(level_testing::Monster(100, 500));
        Level& level = Play({}, file);
        AchievementHomelessMonsters rule("HomelessMonsters");
        rule.OnLevelEnd(level);
        EXPECT_EQ(rule.IsAchieved(), count == 10) << count;
    }
}

TEST_F(AchievementRules, NerdWinsOneLevelTwiceInARow)
{
    struct Round {
        int number;
        bool won;
    };
    struct Row {
        const char* what;
        std::vector<Round> rounds;
        bool unlocks;
    };
    // Only wins are compared with each other. A loss in between is skipped over, but a win on
    // another level replaces the remembered one, so 1, 2, 1 does not count.
    const Row rows[] = {
        {"two wins", {{1, true}, {1, true}}, true},
        {"a loss between", {{1, true}, {1, false}, {1, true}}, true},
        {"another level between", {{1, true}, {2, true}, {1, true}}, false},
        {"one win", {{1, false}, {1, true}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One achievement lives through all the rounds of a row, since the last won level has to
        // be remembered from one level to the next.
        AchievementNerd rule("Nerd");
        for (const Round& round : row.rounds) {
            Level& level = Play({.goal = 1});
            LevelProfile profile;
            profile.number = round.number;
            level.SetProfile(&profile);
            // The bar starts empty against a goal of 1, so this one monster is the whole
            // difference between a won and a lost round.
            if (round.won) {
                BornShape monster(&level.GetWorld(), norv::Atom(), 0);
                partners_.hud->OnMonsterCollected(monster);
            }
            rule.OnLevelEnd(level);
        }
        EXPECT_EQ(rule.IsAchieved(), row.unlocks);
    }
}

TEST_F(AchievementRules, WaterRulesCountWhatSinks)
{
    // Water at 100: a death at 100 sinks, at 100.5 it does not.
    Level& level = Play({.water = 100});

    AchievementMassDiving diving("MassDiving");
    diving.OnLevelStart(level);
    // Just above the surface, so it must not count; otherwise the nine that follow would already
    // make ten.
    diving.OnMonsterDied(100.5f);
    for (int i = 0; i < 9; ++i)
        diving.OnMonsterDied(100);
    EXPECT_FALSE(diving.IsAchieved()) << "the ninth";
    diving.OnMonsterDied(-20);
    EXPECT_TRUE(diving.IsAchieved()) << "the tenth";

    AchievementOverboard overboard("Overboard");
    overboard.OnLevelStart(level);
    // The flag says whether the monster was linked. Linked at the surface and unlinked above it
    // each meet one condition, and the last call meets both.
    overboard.OnMonsterDied(100, true);
    overboard.OnMonsterDied(101, false);
    EXPECT_FALSE(overboard.IsAchieved()) << "linked or above";
    overboard.OnMonsterDied(99, false);
    EXPECT_TRUE(overboard.IsAchieved());

    AchievementRustyAnchor anchor("RustyAnchor");
    anchor.OnLevelStart(level);
    anchor.OnRockDied(101);
    EXPECT_FALSE(anchor.IsAchieved());
    anchor.OnRockDied(100);
    EXPECT_TRUE(anchor.IsAchieved());

    // Three rocks have to sink within one turn. The first turn sinks two, as the rock at 150 stays
    // above the water; OnTurn then sets the count back, so two more make two and not four.
    AchievementScrapMetal scrap("ScrapMetal");
    scrap.OnLevelStart(level);
    scrap.OnRockDied(50);
    scrap.OnRockDied(50);
    scrap.OnRockDied(150);
    scrap.OnTurn(level, level.GetTurns());
    scrap.OnRockDied(50);
    scrap.OnRockDied(50);
    EXPECT_FALSE(scrap.IsAchieved()) << "across a turn end";
    scrap.OnRockDied(50);
    EXPECT_TRUE(scrap.IsAchieved());

    // A new level starts the counts again.
    AchievementMassDiving again("MassDiving");
    again.OnLevelStart(level);
    for (int i = 0; i < 9; ++i)
        again.OnMonsterDied(0);
    // Nine before the restart and one after would reach ten if OnLevelStart kept the count.
    again.OnLevelStart(level);
    again.OnMonsterDied(0);
    EXPECT_FALSE(again.IsAchieved());
}

TEST_F(AchievementRules, WaterRulesSitOutUnderwaterAndDryLevels)
{
    struct Row {
        const char* what;
        LevelSetup setup;
        bool active;
    };
    // The water has to stand above 0, and an underwater background rules a level out even at a
    // height of 100. The decision is made in OnLevelStart and shows in the active flag.
    const Row rows[] = {
        {"water above 0", {.water = 0.5f}, true},
        {"water at 0", {.water = 0}, false},
        {"underwater", {.background = LevelParameters::UnderwaterBackground, .water = 100}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level& level = Play(row.setup);
        std::unique_ptr<WaterAchievement> rules[] = {
            std::make_unique<AchievementMassDiving>("MassDiving"), std::make_unique<AchievementOverboard>("Overboard"),
            std::make_unique<AchievementRustyAnchor>("RustyAnchor"), std::make_unique<AchievementScrapMetal>("ScrapMetal")};
        for (auto& rule : rules) {
            rule->OnLevelStart(level);
            EXPECT_EQ(rule->IsActive(), row.active) << level_testing::text(rule->GetName());
        }
    }
}

TEST_F(AchievementRules, ComeThroughUnscathedPlaysZenToTheScore)
{
    struct Row {
        const char* what;
        int mode;
        float sunk_at;
        int score;
        bool active;
        bool unlocks;
    };
    // With water at 100, a death at 200 is harmless and one at 100 sinks. A sunk starred monster
    // ends the chance for good, so the full score no longer helps, and a Standard level is out
    // from its start.
    const Row rows[] = {
        {"Zen at the score", LevelProfile::Zen, 200, 20000, true, true},
        {"one point short", LevelProfile::Zen, 200, 19999, true, false},
        {"a starred monster sank", LevelProfile::Zen, 100, 20000, false, false},
        {"a Standard level", LevelProfile::Standard, 200, 20000, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level& level = Play({.water = 100, .mode = row.mode, .score = row.score});
        AchievementComeThroughUnscathed rule("ComeThroughUnscathed");
        rule.OnLevelStart(level);
        // Checked before each call, because the rule itself can become inactive in between.
        if (rule.IsActive())
            rule.OnMonsterDied(row.sunk_at);
        // The collection leaves an inactive one out.
        if (rule.IsActive())
            rule.OnTurn(level, level.GetTurns());
        EXPECT_EQ(rule.IsActive(), row.active);
        EXPECT_EQ(rule.IsAchieved(), row.unlocks);
    }
}

TEST_F(AchievementRules, PlayRules)
{
    Level& level = Play({});
    // Three starred monsters and a plain one, shared by the rules below. They differ in colour,
    // but what matters here is the kind and which object is passed.
    BornShape first(&level.GetWorld(), norv::Atom(), 0);
    BornShape second(&level.GetWorld(), norv::Atom(), 1);
    BornShape third(&level.GetWorld(), norv::Atom(), 2);
    Character plain(&level.GetWorld(), norv::Atom(), 3);

    // Each call stands for a frame of feeding, and the tenth unlocks.
    AchievementFeedTheFish feed("FeedTheFish");
    feed.OnLevelStart(level);
    for (int i = 0; i < 9; ++i)
        feed.OnFishFeeding();
    EXPECT_FALSE(feed.IsAchieved()) << "nine frames";
    feed.OnFishFeeding();
    EXPECT_TRUE(feed.IsAchieved()) << "ten";

    AchievementHungryFish hungry("HungryFish");
    hungry.OnLevelStart(level);
    hungry.OnFishNear(first);
    // Forgets the monsters seen near a fish so far, as happens between frames. Only second is
    // reported after it, so collecting first, seen too early, or third, never seen, does nothing.
    hungry.Clear();
    hungry.OnFishNear(second);
    hungry.OnStarredCollected(first);
    hungry.OnStarredCollected(third);
    EXPECT_FALSE(hungry.IsAchieved()) << "seen a frame before, or not seen";
    hungry.OnStarredCollected(second);
    EXPECT_TRUE(hungry.IsAchieved());

    AchievementMonsterMafia mafia("MonsterMafia");
    // Three in the chain but only two starred, so the length of the chain alone must not count.
    mafia.OnChainCollected({&first, &plain, &second});
    EXPECT_FALSE(mafia.IsAchieved()) << "two starred";
    mafia.OnChainCollected({&first, &plain, &second, &third});
    EXPECT_TRUE(mafia.IsAchieved()) << "three";

    AchievementCharmed charmed("Charmed");
    charmed.OnLevelStart(level);
    for (int i = 0; i < 64 * 19; ++i)
        charmed.OnUpdate(level, 1.0f / 64);
    // Ending a turn sets the waiting time back to 0; the 19 seconds before it are lost.
    charmed.OnTurn(level, level.GetTurns());
    // 57 steps of 1/64 add 0.89 s to the 19, and the 7 that follow complete the second. The steps
    // are exact in binary, so the sum is 20 and not a hair below it.
    for (int i = 0; i < 64 * 19 + 57; ++i)
        charmed.OnUpdate(level, 1.0f / 64);
    EXPECT_FALSE(charmed.IsAchieved()) << "19.9 s after the turn end";
    for (int i = 0; i < 7; ++i)
        charmed.OnUpdate(level, 1.0f / 64);
    EXPECT_TRUE(charmed.IsAchieved()) << "20 s";
}

TEST_F(AchievementRules, TotalsAddWonLevelsOnlyAndNoEntryTwice)
{
    // Adds one unfrozen entry on top of the frozen ones. A rule that counted every removed shape
    // would come out one too high each turn.
    const auto frozen = [](TurnTracker& turns, int count) {
        for (int i = 0; i < count; ++i)
            turns.GetCurrent().removed_shapes.push_back(Entry(0, 1, true));
        turns.GetCurrent().removed_shapes.push_back(Entry(0, 2));
    };
    AchievementGlobalWarming warming("GlobalWarming");
    AchievementLetemFly flying("LetemFly");
    // The same numbers are expected in the saved records, so changing one here means changing the
    // collection test and makes older records fail their check.
    EXPECT_EQ(warming.GetSaveCheck(), 100);
    EXPECT_EQ(flying.GetSaveCheck(), 200);

    // A won level of 50 in play and 10 on the winning turn: the level's end
    // comes first, so the winning turn is tested but never joins the total.
    {
        Level& level = Play({.goal = 1});
        warming.OnLevelStart(level);
        TurnTracker turns(nullptr);
        frozen(turns, 50);
        warming.OnTurn(level, turns);
        turns.EndTurn();
        BornShape monster(&level.GetWorld(), norv::Atom(), 0);
        partners_.hud->OnMonsterCollected(monster);
        // The total becomes 50. The turn after it is tested as 50 + 10; if the level's own 50 were
        // still counted beside the total, 110 would pass the 100 needed.
        warming.OnLevelEnd(level);
        frozen(turns, 10);
        warming.OnTurn(level, turns);
    }
    // A lost level of 49 adds nothing.
    {
        Level& level = Play({.goal = 1});
        warming.OnLevelStart(level);
        TurnTracker turns(nullptr);
        frozen(turns, 49);
        warming.OnTurn(level, turns);
        // The level is lost, so its 49 are dropped. Until then 50 + 49 stood at 99.
        warming.OnLevelEnd(level);
    }
    EXPECT_FALSE(warming.IsAchieved());
    // 50 + 49 in play stays below.
    Level& level = Play({.goal = 1});
    warming.OnLevelStart(level);
    TurnTracker turns(nullptr);
    // If the lost level had been added, the total would be 99 and these 49 would already unlock.
    frozen(turns, 49);
    warming.OnTurn(level, turns);
    EXPECT_FALSE(warming.IsAchieved());
    turns.EndTurn();
    // The hundredth: 50 from the won level, 49 from the turn before and 1 now.
    frozen(turns, 1);
    warming.OnTurn(level, turns);
    EXPECT_TRUE(warming.IsAchieved()) << "the total and the level's count meet";

    // The world's top is 640: only deaths above it fly out. A lost level
    // reaching 150 in play unlocks at once.
    flying.OnLevelStart(level);
    // Exactly at the top does not count. If it did, the 149 that follow would make 150 and unlock
    // one death too soon.
    flying.OnMonsterDeath(level, 640);
    for (int i = 0; i < 149; ++i)
        flying.OnMonsterDeath(level, 641);
    EXPECT_FALSE(flying.IsAchieved());
    flying.OnMonsterDeath(level, 700);
    EXPECT_TRUE(flying.IsAchieved());
}

TEST_F(AchievementRules, LetemFlyAddsTheWonLevelsCount)
{
    AchievementLetemFly flying("LetemFly");
    // 100 in a won level, then 49 in a lost one.
    for (int goal : {1, 2}) {
        Level& level = Play({.goal = goal, .bar = {0}});
        flying.OnLevelStart(level);
        for (int i = 0; i < (goal == 1 ? 100 : 49); ++i)
            flying.OnMonsterDeath(level, 650);
        // The won level brings the total to 100. The lost one reaches 100 + 49 in play, one short,
        // and must leave the total alone.
        flying.OnLevelEnd(level);
    }
    EXPECT_FALSE(flying.IsAchieved());
    Level& level = Play({});
    flying.OnLevelStart(level);
    // 100 + 49 is again 149. Had the lost level been added, the sum would be 198 and the check
    // below would fail.
    for (int i = 0; i < 49; ++i)
        flying.OnMonsterDeath(level, 650);
    EXPECT_FALSE(flying.IsAchieved());
    flying.OnMonsterDeath(level, 650);
    EXPECT_TRUE(flying.IsAchieved());
}

} // namespace
