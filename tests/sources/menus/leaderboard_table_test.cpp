// The leaderboards' table: read once from its file, sorted, and ranked with
// the local players' totals.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"
#include "quobble/menus/leaderboard_table.h"
#include "quobble/profiles/level_profile.h"

namespace {

using Records = std::vector<LeaderboardRecord>;

constexpr int standard = LevelProfile::Standard;
constexpr int zen = LevelProfile::Zen;

class LeaderboardTableTest : public GameFiles {
protected:
    // The table is kept for the whole run, so it is dropped before and after each test; otherwise
    // a test would see the records of the one before it.
    LeaderboardTableTest() { LeaderboardTable::Reset(); }
    ~LeaderboardTableTest() override { LeaderboardTable::Reset(); }

    // A table file of the modes' records, each "NAME SCORE".
    void WriteTable(const std::vector<std::pair<const char*, int>>& standard_records,
                    const std::vector<std::pair<const char*, int>>& zen_records) const
    {
        // Builds one mode's element; no records give an empty element. Names go in unescaped, so
        // they must hold no characters special to XML.
        const auto mode = [](const char* element, const std::vector<std::pair<const char*, int>>& records) {
            std::string text = std::string("\t<") + element + ">\n";
            for (const auto& [name, score] : records)
                text += "\t\t<Record Name=\"" + std::string(name) + "\" Score=\"" + std::to_string(score) + "\"/>\n";
            return text + "\t</" + element + ">\n";
        };
        // Writing does not drop a table already read: the new file counts only if no table is held
        // or after a Reset().
        Write("data/leaderboards/leaderboards.xml",
              "<Leaderboards>\n" + mode("StandardMode", standard_records) + mode("ZenMode", zen_records) +
                  "</Leaderboards>\n");
    }
    static const LeaderboardTable& Table() { return LeaderboardTable::Instance(); }
};

TEST_F(LeaderboardTableTest, EachModeIsSortedByScoreWithEqualScoresInFileOrder)
{
    WriteTable({{"A", 500}, {"B", 900}, {"C", 500}, {"D", 1000}, {"E", 500}}, {{"Z1", 10}, {"Z2", 30}});
    // A, C and E share 500 and keep their file order behind D and B, so the sort has to be stable.
    EXPECT_EQ(Table().GetRecords(standard), (Records{{"D", 1000}, {"B", 900}, {"A", 500}, {"C", 500}, {"E", 500}}));
    EXPECT_EQ(Table().GetRecords(zen), (Records{{"Z2", 30}, {"Z1", 10}}));
}

TEST_F(LeaderboardTableTest, TheLocalTotalsAreRankedIntoTheFirstSixRows)
{
    // Seven Standard records, one more than the rows shown, so the cut after the sixth can be
    // seen; the two Zen records leave the list short.
    WriteTable({{"R1", 1000}, {"R2", 900}, {"R3", 800}, {"R4", 700}, {"R5", 600}, {"R6", 500}, {"R7", 400}},
               {{"Z1", 300}, {"Z2", 200}});
    const Records six{{"R1", 1000}, {"R2", 900}, {"R3", 800}, {"R4", 700}, {"R5", 600}, {"R6", 500}};
    // In the tie, Ann's 800 lands under R3's 800 and R6 drops out. Her 480 beats R7's 400 but not
    // the sixth row's 500, so nothing changes. In Zen, 250 fits between 300 and 200 and lengthens
    // the list to three, while 100 is below the last record and is not appended.
    const struct {
        const char* name;
        int mode;
        Records entries;
        Records rows;
    } cases[] = {
        {"the table alone", standard, {}, six},
        {"a tie goes below the record",
         standard,
         {{"Ann", 800}},
         {{"R1", 1000}, {"R2", 900}, {"R3", 800}, {"Ann", 800}, {"R4", 700}, {"R5", 600}}},
        {"lower than every shown record", standard, {{"Ann", 450}}, six},
        {"lower than the sixth but above the seventh", standard, {{"Ann", 480}}, six},
        {"two above all push two out",
         standard,
         {{"Ann", 5000}, {"Bob", 2000}},
         {{"Ann", 5000}, {"Bob", 2000}, {"R1", 1000}, {"R2", 900}, {"R3", 800}, {"R4", 700}}},
        {"the modes apart", zen, {{"Ann", 250}}, {{"Z1", 300}, {"Ann", 250}, {"Z2", 200}}},
        {"a short table lists no one below its end", zen, {{"Ann", 100}}, {{"Z1", 300}, {"Z2", 200}}},
    };
    // The cases share one table, which is read at the first of them. Rank is called through a
    // const reference and returns its own list, so entries of one case do not turn up in the next.
    for (const auto& c : cases)
        EXPECT_EQ(Table().Rank(c.mode, c.entries), c.rows) << c.name;
}

TEST_F(LeaderboardTableTest, AMissingModeHasNoRows)
{
    // The root element's name is not checked: records under "Anything" still count. With no Zen
    // element there is no record for the local 9 to go above, so that mode stays empty even with
    // an entry given.
    Write("data/leaderboards/leaderboards.xml", "<Anything><StandardMode><Record Name=\"Only\" Score=\"7\"/>"
                                                "</StandardMode></Anything>");
    EXPECT_EQ(Table().Rank(standard, {{"Ann", 9}}), (Records{{"Ann", 9}, {"Only", 7}}));
    EXPECT_EQ(Table().Rank(zen, {{"Ann", 9}}), Records{});
}

TEST_F(LeaderboardTableTest, ATableThatDoesNotReadFailsNamingItsFile)
{
    // In turn: elements left open, a score that is no number, a score beyond a 32-bit int (at most
    // 2,147,483,647), and, for the null entry, no file at all.
    const char* const files[] = {
        "<Leaderboards><StandardMode>",
        "<Leaderboards><StandardMode><Record Name=\"A\" Score=\"lots\"/></StandardMode></Leaderboards>",
        "<Leaderboards><ZenMode><Record Name=\"A\" Score=\"99999999999\"/></ZenMode></Leaderboards>",
        nullptr,
    };
    for (const char* file : files) {
        if (file != nullptr)
            Write("data/leaderboards/leaderboards.xml", file);
        else
            Remove("data/leaderboards/leaderboards.xml");
        try {
            // Each pass must try the read anew, which works without a Reset() because a failed
            // read leaves no table behind.
            LeaderboardTable::Instance();
            ADD_FAILURE() << "read: " << (file != nullptr ? file : "(no file)");
        } catch (const norv::GluckBadResource& gluck) {
            // The error must carry the file's name whichever way the read failed, the missing file
            // included.
            const norv::String& name = gluck.get_resource().get_text();
            EXPECT_EQ(std::string(name.begin(), name.end()), "data/leaderboards/leaderboards.xml");
        }
    }
    // Nothing was kept: a good file reads at the next visit.
    WriteTable({{"A", 1}}, {});
    EXPECT_EQ(Table().GetRecords(standard), (Records{{"A", 1}}));
}

TEST_F(LeaderboardTableTest, AFileHoldsAtMostTenThousandRecords)
{
    // In rising order, each record read scores above all read before it.
    const auto records = [](int first, int count) {
        // Scores run from first to first + count - 1, so records(0, 3) holds 0, 1 and 2.
        std::string text;
        for (int score = first; score < first + count; ++score)
            text += "<Record Name=\"R\" Score=\"" + std::to_string(score) + "\"/>";
        return text;
    };
    // The limit counts both modes together: 9,998 Standard and 2 Zen records make exactly 10,000
    // and are accepted.
    const int most = static_cast<int>(LeaderboardTable::max_records);
    Write("data/leaderboards/leaderboards.xml", "<Leaderboards><StandardMode>" + records(0, most - 2) +
                                                    "</StandardMode><ZenMode>" + records(0, 2) +
                                                    "</ZenMode></Leaderboards>");
    EXPECT_EQ(Table().GetRecords(standard).size(), LeaderboardTable::max_records - 2);
    // The 9,998 scores start at 0, so the highest is 9,997, which is most - 3.
    EXPECT_EQ(Table().GetRecords(standard).front().score, most - 3);
    EXPECT_EQ(Table().GetRecords(standard).back().score, 0);
    EXPECT_EQ(Table().GetRecords(zen), (Records{{"R", 1}, {"R", 0}}));
    // Needed before the second file: the table just read would otherwise be returned and the
    // failure never reached.
    LeaderboardTable::Reset();

    // One more, in either mode.
    Write("data/leaderboards/leaderboards.xml", "<Leaderboards><StandardMode>" + records(0, most - 2) +
                                                    "</StandardMode><ZenMode>" + records(0, 3) +
                                                    "</ZenMode></Leaderboards>");
    // 9,998 and 3 make 10,001, though neither mode alone is over the limit.
    ExpectBadResource([] { LeaderboardTable::Instance(); }, "LeaderboardTable::LeaderboardTable",
                      "More than 10000 records", "data/leaderboards/leaderboards.xml");
}

TEST_F(LeaderboardTableTest, ASortOfRecordsInRisingOrderIsNoSlowerThanNLogN)
{
    // Sorted in one by one at the front, 400,000 records would take minutes.
    constexpr int count = 400000;
    Records records(count);
    // Halving gives neighbours equal scores: records 0 and 1 both score 0, and the last two
    // 199,999. The order is rising, the reverse of what the sort must produce.
    for (int i = 0; i < count; ++i)
        records[static_cast<std::size_t>(i)].score = i / 2;
    records[0].name = "first of a tie";
    records[1].name = "second of a tie";
    LeaderboardTable::Sort(records);
    // Place i must hold (count - 1 - i) / 2: 199,999 at the front and 0 in the last two places.
    // ASSERT stops at the first wrong place instead of reporting hundreds of thousands.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(records[static_cast<std::size_t>(i)].score, (count - 1 - i) / 2) << i;
    // The two named records tie at 0 and so end up last, still in their first order; an unstable
    // sort could swap them.
    EXPECT_EQ(records[count - 2].name, "first of a tie");
    EXPECT_EQ(records[count - 1].name, "second of a tie");
}

TEST_F(LeaderboardTableTest, TheTableIsReadOnceForTheRun)
{
    WriteTable({{"A", 1}}, {});
    EXPECT_EQ(Table().GetRecords(standard).size(), 1u);
    // The file now has two records, but no Reset() comes between, so the table still shows the one
    // it read first.
    WriteTable({{"A", 1}, {"B", 2}}, {});
    EXPECT_EQ(Table().GetRecords(standard).size(), 1u);
}

} // namespace
