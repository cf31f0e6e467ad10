/*
 * Checks how LevelManager turns the level list into profiles and how scores then unlock levels,
 * add up and complete a mode. The constructor reads the list, so a test writes the file first and
 * builds a manager after it. Levels are identified by number and mode together, and lookups hand
 * out references into the manager's own list, which tests change directly or pass back to
 * RecordScore and GetNextLevelProfile.
 */
#include "quobble/profiles/level_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"
#include "norv/core/expect_gluck.h"
#include "plain_text.h"

namespace {

using norv::testing_support::expect_gluck;

// Used both to write the list and as the file that errors must name.
const char list_name[] = "data/levels/levels.list";

class LevelList : public GameFiles {
protected:
    // Adds the root element, so callers pass the bare level elements. A refused list throws from
    // here.
    LevelManager Load(const std::string& levels) const
    {
        Write(list_name, "<Levels>" + levels + "</Levels>");
        return LevelManager();
    }
};

// Standard levels 2, 3 and 6 start locked. The different spellings of Free on 1, 4 and 5 all count
// as true.
const char six_levels[] = R"(<Level Number="1" FileName="std01" Free="true"/>
<Level Number="2" FileName="std02"/><Level Number="3" FileName="std03"/>
<Level Number="4" FileName="std04" Free="1"/><Level Number="5" FileName="std05" Free="TRUE"/>
<Level Number="6" FileName="std06"/>
<Zen Number="1" FileName="zen01" Free="true"/><Zen Number="2" FileName="zen02" Free="true"/>)";

TEST_F(LevelList, ReadsEveryElementInOrderWithItsMode)
{
    // The element called Anything is taken as a Standard level, and the XML comment adds no
    // profile, which leaves four.
    const LevelManager levels = Load(R"(<Level Number="1" FileName="std01" Type="water" Free="true"/>
        <!-- a note --><Zen Number="1" FileName="zen01" Free="True"/>
        <Anything Number="2" FileName="std02" Free="yes"/><Level FileName="nameless"/>)");
    const std::vector<LevelProfile>& profiles = levels.GetLevelProfiles();
    // Must stop the test on failure: the loop runs over profiles but also indexes the four
    // expected entries.
    ASSERT_EQ(profiles.size(), 4u);
    struct Expected {
        int number;
        int mode;
        const char* file_name;
        const char* type;
        bool free;
    };
    const Expected expected[] = {{1, LevelProfile::Standard, "std01", "water", true},
                                 {1, LevelProfile::Zen, "zen01", "", true},
                                 // Not a boolean word: not free.
                                 {2, LevelProfile::Standard, "std02", "", false},
                                 // No number reads 0.
                                 {0, LevelProfile::Standard, "nameless", "", false}};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profiles[i].number, expected[i].number);
        EXPECT_EQ(profiles[i].mode, expected[i].mode);
        EXPECT_EQ(text(profiles[i].file_name), expected[i].file_name);
        EXPECT_EQ(text(profiles[i].type), expected[i].type);
        EXPECT_EQ(profiles[i].free, expected[i].free);
        // A fresh list can be played from its free levels.
        EXPECT_EQ(profiles[i].locked, !expected[i].free);
        EXPECT_EQ(profiles[i].score, 0);
    }
}

TEST_F(LevelList, RefusesAListThatCannotBeRead)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        const char* what;
    };
    // An empty Number is refused, although a missing one reads 0. 2147483648 is one more than an
    // int can hold. The case without a file stays first, because no round deletes it.
    const Case cases[] = {
        {"missing", nullptr, "Resource not found"},
        {"not XML", "<Levels><Level", "error parsing resource"},
        {"empty number", R"(<Levels><Level Number=""/></Levels>)", "Invalid level number: "},
        {"fraction", R"(<Levels><Level Number="1.5"/></Levels>)", "Invalid level number: 1.5"},
        {"word", R"(<Levels><Level Number="one"/></Levels>)", "Invalid level number: one"},
        {"beyond int", R"(<Levels><Level Number="2147483648"/></Levels>)", "Invalid level number: 2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr)
            Write(list_name, c.content);
        ExpectBadResource([] { LevelManager levels; }, "LevelManager::LevelManager", c.what, list_name);
    }
}

TEST_F(LevelList, TakesNumbersAtTheEdgesOfInt)
{
    const LevelManager levels = Load(R"(<Level Number="-2147483648"/><Level Number="+2147483647"/>)");
    // Written as a subtraction because 2147483648 does not fit an int, so its negative would not
    // be an int literal.
    EXPECT_EQ(levels.GetLevelProfiles()[0].number, -2147483647 - 1);
    EXPECT_EQ(levels.GetLevelProfiles()[1].number, 2147483647);
}

TEST_F(LevelList, AFirstCompletionUnlocksTheFirstLockedLevelAfterIt)
{
    LevelManager levels = Load(six_levels);
    // 4 and 5 are free and so unlocked; 6 is the first locked one after 3.
    EXPECT_EQ(levels.RecordScore(levels.GetLevelProfile(3), 100), &levels.GetLevelProfile(6));
    // The search runs forward from the completed level: 6 opens, while 2 stays locked because it
    // lies before 3.
    EXPECT_FALSE(levels.GetLevelProfile(6).locked);
    EXPECT_TRUE(levels.GetLevelProfile(2).locked);
    EXPECT_EQ(levels.GetLevelProfile(3).score, 100);

    // Completing 1 unlocks 2 only.
    levels.RecordScore(levels.GetLevelProfile(1), 10);
    EXPECT_FALSE(levels.GetLevelProfile(2).locked);
}

TEST_F(LevelList, ASecondCompletionKeepsTheBestScoreAndUnlocksNothing)
{
    LevelManager levels = Load(six_levels);
    levels.RecordScore(levels.GetLevelProfile(1), 500);
    // Locked again by hand, since the first completion opened it; a second unlock would now show.
    levels.GetLevelProfile(2).locked = true;
    EXPECT_EQ(levels.RecordScore(levels.GetLevelProfile(1), 300), nullptr);
    EXPECT_EQ(levels.GetLevelProfile(1).score, 500);
    EXPECT_TRUE(levels.GetLevelProfile(2).locked);
    // A better score still replaces the old one: 500 stays after 300 and gives way to 700.
    levels.RecordScore(levels.GetLevelProfile(1), 700);
    EXPECT_EQ(levels.GetLevelProfile(1).score, 700);
}

TEST_F(LevelList, TheLastLevelAndZenLevelsUnlockNothing)
{
    LevelManager levels = Load(R"(<Level Number="1" Free="true"/><Level Number="2"/>
        <Zen Number="1" Free="true"/><Zen Number="2"/>)");
    // A Zen completion returns null although locked levels remain in both modes.
    EXPECT_EQ(levels.RecordScore(levels.GetLevelProfile(1, LevelProfile::Zen), 10), nullptr);
    EXPECT_TRUE(levels.GetLevelProfile(2).locked);
    EXPECT_TRUE(levels.GetLevelProfile(2, LevelProfile::Zen).locked);
    // Opened by hand, so the Zen level behind it is the one locked level left. Completing 2 must
    // not reach across and open that one.
    levels.GetLevelProfile(2).locked = false;
    EXPECT_EQ(levels.RecordScore(levels.GetLevelProfile(2), 10), nullptr);
    EXPECT_TRUE(levels.GetLevelProfile(2, LevelProfile::Zen).locked);
    EXPECT_EQ(levels.GetLevelProfile(2).score, 10);
}

TEST_F(LevelList, LookupNamesTheMissingLevelAndItsMode)
{
    LevelManager levels = Load(six_levels);
    // Without a mode the lookup means Standard. HasLevel answers the same question without
    // throwing.
    expect_gluck([&] { levels.GetLevelProfile(99); }, "LevelManager::GetLevelProfile",
                 "Unable to find level with number=99 and mode=Standard");
    expect_gluck([&] { levels.GetLevelProfile(3, LevelProfile::Zen); }, "LevelManager::GetLevelProfile",
                 "Unable to find level with number=3 and mode=Zen");
    EXPECT_TRUE(levels.HasLevel(6, LevelProfile::Standard));
    EXPECT_TRUE(levels.HasLevel(2, LevelProfile::Zen));
    EXPECT_FALSE(levels.HasLevel(3, LevelProfile::Zen));
}

TEST_F(LevelList, TheNextLevelIsLookedUpInTheLevelsOwnMode)
{
    // The highest int is in the list because the number after it does not exist as an int: the
    // lookup must give null there and not overflow.
    LevelManager levels = Load(R"(<Level Number="1"/><Level Number="2"/><Level Number="3"/>
        <Zen Number="1"/><Zen Number="2"/><Level Number="2147483647"/>)");
    struct Case {
        int number;
        int mode;
        const LevelProfile* next;
    };
    // The expected pointers lead into the manager's own list, so the comparison checks identity
    // and not just equal content.
    const Case cases[] = {
        {2, LevelProfile::Standard, &levels.GetLevelProfile(3)},
        {3, LevelProfile::Standard, nullptr},
        {1, LevelProfile::Zen, &levels.GetLevelProfile(2, LevelProfile::Zen)},
        // Standard has a level 3, Zen has none: the end of the Zen list.
        {2, LevelProfile::Zen, nullptr},
        {2147483647, LevelProfile::Standard, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(levels.GetNextLevelProfile(levels.GetLevelProfile(c.number, c.mode)), c.next);
    }
}

// The limit counts both modes together: 9999 Standard levels and one Zen level fit, and one level
// more is refused.
TEST_F(LevelList, AListHoldsAtMostTenThousandLevels)
{
    // Numbered from the top down, so no level's place gives its number.
    const auto levels = [](int count) {
        std::string text;
        for (int number = count; number >= 1; --number)
            text += "<Level Number=\"" + std::to_string(number) + "\" Free=\"true\"/>";
        return text;
    };
    const int most = static_cast<int>(LevelManager::max_levels);
    // Both modes together.
    LevelManager full = Load(levels(most - 1) + R"(<Zen Number="1"/>)");
    EXPECT_EQ(full.GetLevelProfiles().size(), LevelManager::max_levels);
    EXPECT_EQ(&full.GetLevelProfile(most - 1), &full.GetLevelProfiles().front());
    // The next level goes by number, not by place: 1 is the last Standard entry and its successor
    // 2 stands just before it.
    EXPECT_EQ(full.GetNextLevelProfile(full.GetLevelProfile(1)), &full.GetLevelProfile(2));
    EXPECT_EQ(full.GetNextLevelProfile(full.GetLevelProfile(most - 1)), nullptr);
    EXPECT_EQ(&full.GetLevelProfile(1, LevelProfile::Zen), &full.GetLevelProfiles().back());

    // Written directly and not through Load, which would build the manager, and throw, outside the
    // check. The list has 10000 Standard levels and one Zen level, 10001 in all.
    Write(list_name, "<Levels>" + levels(most) + R"(<Zen Number="1"/></Levels>)");
    ExpectBadResource([] { LevelManager refused; }, "LevelManager::LevelManager", "More than 10000 levels",
                      list_name);
}

// The first entry with a number and mode wins in both lookups. Zen 2 is no duplicate of Standard
// 2.
TEST_F(LevelList, ALevelListedTwiceIsFoundAtItsFirstPlace)
{
    LevelManager levels = Load(R"(<Level Number="2" FileName="first"/><Level Number="1"/>
        <Level Number="2" FileName="second"/><Zen Number="2" FileName="zen"/>)");
    EXPECT_EQ(text(levels.GetLevelProfile(2).file_name), "first");
    EXPECT_EQ(text(levels.GetNextLevelProfile(levels.GetLevelProfile(1))->file_name), "first");
    EXPECT_EQ(text(levels.GetLevelProfile(2, LevelProfile::Zen).file_name), "zen");
}

TEST_F(LevelList, TotalsAreSummedWideAndClampedToInt)
{
    LevelManager levels = Load(R"(<Level Number="1"/><Level Number="2"/><Level Number="3"/>
        <Zen Number="1"/><Zen Number="2"/><Zen Number="3"/>)");
    constexpr std::int64_t most = 2147483647;
    constexpr std::int64_t least = -most - 1;
    // Scores are set directly, since RecordScore would keep the better one and could not bring
    // them down to the lowest int.
    for (LevelProfile& profile : levels.GetLevelProfiles())
        profile.score = profile.mode == LevelProfile::Standard ? static_cast<int>(most) : static_cast<int>(least);
    // Three times 2147483647 is 6442450941, which needs the 64-bit sum. The total as an int stops
    // at 2147483647, and at the lowest int on the other side.
    EXPECT_EQ(levels.SumScores(LevelProfile::Standard), 3 * most);
    EXPECT_EQ(levels.GetTotalScore(LevelProfile::Standard), most);
    EXPECT_EQ(levels.SumScores(LevelProfile::Zen), 3 * least);
    EXPECT_EQ(levels.GetTotalScore(LevelProfile::Zen), least);

    // Within range the total is the plain sum, negative scores included: 5 - 2 + 0 = 3. The Zen
    // scores are still at the lowest int and must not weigh in.
    levels.GetLevelProfile(1).score = 5;
    levels.GetLevelProfile(2).score = -2;
    levels.GetLevelProfile(3).score = 0;
    EXPECT_EQ(levels.GetTotalScore(LevelProfile::Standard), 3);
}

// One Standard level without a score is enough to keep the mode incomplete, so the answer turns
// true with the second score and not the first.
TEST_F(LevelList, StandardModeIsCompleteWhenEveryStandardLevelHasAScore)
{
    LevelManager levels = Load(R"(<Level Number="1"/><Level Number="2"/><Zen Number="1"/>)");
    EXPECT_FALSE(levels.IsStandardModeComplete());
    levels.RecordScore(levels.GetLevelProfile(1), 5);
    EXPECT_FALSE(levels.IsStandardModeComplete());
    levels.RecordScore(levels.GetLevelProfile(2), 5);
    // Zen levels do not count.
    EXPECT_TRUE(levels.IsStandardModeComplete());
}

} // namespace
