/*
 * Checks how a player is turned into bytes and back, in memory and through files. Golden files fix
 * the layout byte by byte; other tests cut, lengthen or alter such bytes and look at which fields
 * arrive and which keep their earlier values. Several of them depend on the offsets of the fields,
 * which move with the length of the player's name. The remaining tests cover copies, the file a
 * player belongs to and when the zen mode opens.
 */
#include "quobble/profiles/player.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "largest_allocation.h"
#include "plain_text.h"
#include "profile_fixture.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/kit/byte_stream_memory.h"

namespace {

Bytes SavedBytes(const Player& player)
{
    ByteStreamMemory stream;
    player.Save(stream);
    return {stream.GetBytes().begin(), stream.GetBytes().end()};
}

// Loads into a player that already exists, so a test can set fields beforehand and see which of
// them the read leaves alone.
void LoadBytes(Player& player, const Bytes& bytes)
{
    ByteStreamMemory stream(std::vector<char>(bytes.begin(), bytes.end()));
    player.Load(stream);
}

// Adds nothing to the base; it gives these tests a suite name of their own.
class PlayerFiles : public ProfileFiles {};

TEST_F(PlayerFiles, AFreshPlayerSavesTheGoldenBytes)
{
    const Player player(0);
    EXPECT_EQ(text(player.GetName()), "Player");
    EXPECT_TRUE(player.IsLoaded());
    EXPECT_TRUE(player.IsEffectsOn());
    EXPECT_TRUE(player.IsMusicOn());
    EXPECT_EQ(player.GetEffectsVolume(), 1.0f);
    EXPECT_EQ(player.GetMusicVolume(), 1.0f);
    EXPECT_TRUE(player.IsFullScreen());
    EXPECT_FALSE(player.IsSystemCursor());

    // A level record takes five bytes, one for the lock and four for the score, so the file has
    // 686 + 20 = 706 bytes.
    const Bytes golden = Golden("fresh.dat");
    // Four levels in the fixture's list.
    ASSERT_EQ(golden.size(), 686u + 5 * 4);
    EXPECT_EQ(SavedBytes(player), golden);

    ASSERT_TRUE(player.SaveToFile());
    EXPECT_EQ(ReadProfile("profile0.dat"), golden);
}

TEST_F(PlayerFiles, EveryFieldTravelsThroughTheFileReservedOnesIncluded)
{
    const Bytes every = Golden("every_field.dat");
    WriteProfile("profile3.dat", every);
    // The player remembers the path it was loaded from, which the save at the end relies on.
    const Player player = Player::LoadFromFile(norv::FilesystemString(Path("profile3.dat").c_str(), false));

    EXPECT_EQ(text(player.GetName()), "Bob");
    EXPECT_TRUE(player.IsGameCompleteShown());
    EXPECT_EQ(player.GetEffectsVolume(), 0.25f);
    EXPECT_EQ(player.GetMusicVolume(), 0.5f);
    EXPECT_TRUE(player.IsSystemCursor());
    EXPECT_FALSE(player.IsEffectsOn());
    EXPECT_FALSE(player.IsMusicOn());
    EXPECT_EQ(player.GetBestStandardTotal(), 600000);
    EXPECT_EQ(player.GetBestZenTotal(), 70000);
    EXPECT_EQ(player.GetPoints(), 12345);
    EXPECT_EQ(player.GetManaDangerHints(), 3);
    EXPECT_EQ(player.GetBombHints(), 2);
    EXPECT_TRUE(player.IsZenUnlocked());
    EXPECT_FALSE(player.IsFullScreen());
    const std::vector<LevelProfile>& levels = player.GetLevels().GetLevelProfiles();
    ASSERT_EQ(levels.size(), 4u);
    const bool locked[] = {true, false, false, true};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].locked, locked[i]) << i;
        EXPECT_EQ(levels[i].score, 1000 * static_cast<int>(i + 1)) << i;
    }
    const AchievementCollection& achievements = AchievementCollection::Of(player);
    EXPECT_TRUE(achievements.GetAt(0)->IsAchieved());
    EXPECT_FALSE(achievements.GetAt(1)->IsAchieved());
    EXPECT_TRUE(achievements.GetAt(10)->IsAchieved());
    EXPECT_TRUE(achievements.GetAt(31)->IsAchieved());

    // The reserved fields are written back as they were read.
    EXPECT_EQ(SavedBytes(player), every);
    // Saved where it was read from.
    ASSERT_TRUE(player.SaveToFile());
    EXPECT_EQ(ReadProfile("profile3.dat"), every);
}

TEST_F(PlayerFiles, ACopyHasTheSameBytesPathAndLoadedFlag)
{
    // Uses number 2, not the 0 of most tests here, so that an equal path shows it was really
    // copied.
    Player original(2);
    LoadBytes(original, Golden("every_field.dat"));
    const Player copy(original);
    EXPECT_EQ(SavedBytes(copy), Golden("every_field.dat"));
    EXPECT_EQ(copy.GetFilePath(), original.GetFilePath());
    EXPECT_TRUE(copy.IsLoaded());
    // Independent of the original afterwards.
    original.SetPoints(1);
    // The achievements must be copied as well: if both players shared them, this one would show up
    // in the copy.
    AchievementCollection::Of(original).GetAt(5)->SetAchieved(true);
    EXPECT_EQ(copy.GetPoints(), 12345);
    EXPECT_FALSE(AchievementCollection::Of(copy).GetAt(5)->IsAchieved());
}

TEST_F(PlayerFiles, TheFileNumberNamesTheFileInTheProfileFolder)
{
    Player player(0);
    // Changes only where the next save goes; no file is moved or made by it.
    player.SetFileNumber(4);
    EXPECT_EQ(text(player.GetFilePath().get_text()), Path("profile4.dat"));
    ASSERT_TRUE(player.SaveToFile());
    EXPECT_TRUE(HasProfile("profile4.dat"));
    EXPECT_FALSE(HasProfile("profile0.dat"));
}

TEST_F(PlayerFiles, ZenOpensWhenBoughtOrAtTheBalancePrice)
{
    struct Case {
        int best_standard;
        bool unlocked;
        bool available;
    };
    // The price is 500000 here: that total opens the mode, one less does not, and a mode already
    // bought is open at any total.
    const Case cases[] = {{500000, false, true}, {499999, false, false}, {499999, true, true}, {0, true, true}};
    for (const Case& c : cases) {
        Player player(0);
        player.SetBestStandardTotal(c.best_standard);
        player.SetZenUnlocked(c.unlocked);
        EXPECT_EQ(player.IsZenAvailable(), c.available) << c.best_standard << " " << c.unlocked;
    }
    Write("data/balance.xml", R"(<Balance><Property Name="ZenPrice" Value="1000"/></Balance>)");
    // The reset must follow the write, so that the balance is read anew and holds the new price. A
    // total of 1000 is far below 500000, so only that price can open the mode.
    Balance::Reset();
    Player player(0);
    player.SetBestStandardTotal(1000);
    EXPECT_TRUE(player.IsZenAvailable());
}

TEST_F(PlayerFiles, AFileCutAnywhereGivesTheFieldsItHoldsWholeAndDefaultsForTheRest)
{
    const Bytes every = Golden("every_field.dat");
    // Where each field of every_field.dat ends (the name "Bob" has three
    // letters), and whether a player holds the file's value for it.
    struct Field {
        const char* name;
        std::size_t end;
        bool (*from_file)(const Player&);
    };
    // The ends count every byte before them, reserved ones too. The name ends at 4 + 2 + 4 + 3 =
    // 13: tag length, tag, name length, letters. The four level records begin at 61 and end at 81.
    // A check can only tell file from default because the two values differ.
    const Field fields[] = {
        {"name", 13, [](const Player& p) { return p.GetName() == "Bob"; }},
        {"game complete", 14, [](const Player& p) { return p.IsGameCompleteShown(); }},
        {"effects volume", 18, [](const Player& p) { return p.GetEffectsVolume() == 0.25f; }},
        {"music volume", 22, [](const Player& p) { return p.GetMusicVolume() == 0.5f; }},
        {"system cursor", 23, [](const Player& p) { return p.IsSystemCursor(); }},
        {"effects on", 24, [](const Player& p) { return !p.IsEffectsOn(); }},
        {"music on", 25, [](const Player& p) { return !p.IsMusicOn(); }},
        {"best standard", 29, [](const Player& p) { return p.GetBestStandardTotal() == 600000; }},
        {"best zen", 33, [](const Player& p) { return p.GetBestZenTotal() == 70000; }},
        {"points", 37, [](const Player& p) { return p.GetPoints() == 12345; }},
        {"mana hints", 41, [](const Player& p) { return p.GetManaDangerHints() == 3; }},
        {"bomb hints", 49, [](const Player& p) { return p.GetBombHints() == 2; }},
        {"zen", 50, [](const Player& p) { return p.IsZenUnlocked(); }},
        // The records are read only when all four are there.
        {"levels", 81, [](const Player& p) { return p.GetLevels().GetLevelProfiles()[3].score == 4000; }},
        {"full screen", 82, [](const Player& p) { return !p.IsFullScreen(); }},
        {"first achievement", 104,
         [](const Player& p) { return AchievementCollection::Of(p).GetAt(0)->IsAchieved(); }},
        {"last achievement", every.size() - 4,
         [](const Player& p) { return AchievementCollection::Of(p).GetAt(31)->IsAchieved(); }},
    };
    // Tries each length from nothing to the whole file. At 21 bytes the music volume is still the
    // default, at 22 it is the file's 0.5.
    for (std::size_t length = 0; length <= every.size(); ++length) {
        // A new player for each length, as values read in the round before would pass for fields
        // that were read.
        Player player(0);
        LoadBytes(player, every.substr(0, length));
        for (const Field& field : fields)
            EXPECT_EQ(field.from_file(player), length >= field.end) << field.name << " at length " << length;
    }
}

TEST_F(PlayerFiles, VolumesAreKeptWithinZeroToOne)
{
    struct Case {
        float stored;
        float read;
    };
    // Finite values are moved to the nearer bound, but those that are not finite give full volume,
    // minus infinity included, which therefore reads as 1 and not 0.
    const Case cases[] = {{0.75f, 0.75f},
                          {-0.5f, 0.0f},
                          {3.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {-std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Player source(0);
        source.SetEffectsVolume(c.stored);
        source.SetMusicVolume(c.stored);
        Player player(0);
        // The value goes through setting, saving and loading before it is checked, so the test
        // binds the result of the three together and not the step that limits it.
        LoadBytes(player, SavedBytes(source));
        EXPECT_EQ(player.GetEffectsVolume(), c.read);
        EXPECT_EQ(player.GetMusicVolume(), c.read);
    }
}

// Offsets in a profile named "Player" (six letters).
constexpr std::size_t level_count_at = 60;
// The count takes four bytes, so the records begin at 60 + 4. A name of another length shifts both
// offsets by the difference.
constexpr std::size_t levels_at = 64;

TEST_F(PlayerFiles, SurplusLevelRecordsArePassedOverAndWhatFollowsIsRead)
{
    Player source(0);
    // This field and the achievement lie behind the level records, so they come out right only if
    // the read skips exactly the surplus.
    source.SetFullScreen(false);
    AchievementCollection::Of(source).GetAt(3)->SetAchieved(true);
    Bytes bytes = SavedBytes(source);
    // Three more records than the list has levels, each unlocked with a score.
    bytes.replace(level_count_at, 4, Int32Bytes(7));
    const Bytes surplus = std::string(1, '\0') + Int32Bytes(99);
    // Goes in at 64 + 20 = 84, right behind the fourth record, to match the count raised from 4 to
    // 7.
    bytes.insert(levels_at + 4 * 5, surplus + surplus + surplus);

    Player player(0);
    LoadBytes(player, bytes);
    EXPECT_FALSE(player.IsFullScreen());
    EXPECT_TRUE(AchievementCollection::Of(player).GetAt(3)->IsAchieved());
    EXPECT_EQ(player.GetLevels().GetLevelProfiles().size(), 4u);
    // Written back with the list's own count.
    EXPECT_EQ(SavedBytes(player), SavedBytes(source));
}

TEST_F(PlayerFiles, BadCountsEndTheReadWithoutTakingMemoryForThem)
{
    Player source(0);
    source.SetPoints(77);
    const Bytes good = SavedBytes(source);
    struct Case {
        const char* what;
        std::size_t at;
        std::int32_t count;
        // Whether the fields before the count are read.
        bool points_read;
    };
    // The last case claims 706 / 5 = 141 records. Their 705 bytes would fit the whole file but not
    // what is left after byte 64, so the count must be held against the remaining bytes.
    const Case cases[] = {
        {"negative tag", 0, -1, false},
        {"huge tag", 0, 0x7fffffff, false},
        {"tag beyond the end", 0, static_cast<std::int32_t>(good.size()), false},
        {"negative name", 6, -6, false},
        {"huge name", 6, 0x40000000, false},
        {"negative level count", level_count_at, -1, true},
        {"huge level count", level_count_at, 0x7fffffff, true},
        {"level count beyond the end", level_count_at, static_cast<std::int32_t>(good.size()) / 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        bytes.replace(c.at, 4, Int32Bytes(c.count));
        Player player(0);
        // The file says full screen is on, so this value survives only if the read ends at the bad
        // count.
        player.SetFullScreen(false);
        const std::size_t largest = norv::testing_support::largest_allocation_during([&] { LoadBytes(player, bytes); });
        // LoadBytes itself copies the input into one block of this size, so the limit cannot be
        // set lower.
        EXPECT_LE(largest, bytes.size());
        // The points lie before the level count but behind the tag and the name, so only a bad
        // level count leaves them readable.
        EXPECT_EQ(player.GetPoints(), c.points_read ? 77 : 0);
        EXPECT_EQ(text(player.GetName()), "Player");
        // What follows the bad count stays as it was.
        EXPECT_FALSE(player.IsFullScreen());
    }
}

TEST_F(PlayerFiles, AnEmptyNameKeepsTheDefault)
{
    Player source(0);
    source.SetName("");
    source.SetPoints(5);
    Player player(0);
    LoadBytes(player, SavedBytes(source));
    EXPECT_EQ(text(player.GetName()), "Player");
    // A name length of zero is not damage: the read goes on and the fields behind it arrive.
    EXPECT_EQ(player.GetPoints(), 5);
}

TEST_F(PlayerFiles, AFileThatCannotBeOpenedIsAnError)
{
    const std::string missing = Path("profile9.dat");
    // Loading throws here instead of giving a default player, so a caller has to be ready for a
    // file that is not there.
    ExpectBadResource([&] { Player::LoadFromFile(norv::FilesystemString(missing.c_str(), false)); },
                      "Player::LoadFromFile", "File could not be opened", missing);
}

} // namespace
