/*
 * Drives the PlayerManager singleton against real profile files and checks which players it loads,
 * who is current and what it writes back. The usual path is to put files in place, call Reset, let
 * the next Instance call make a manager that reads them, act on it, then compare the bytes on
 * disk. The fixture listens to the shared GameEvents hook and notes each reported save in saved_,
 * so tests can check the order of writes as well as their content. Files must be in place before
 * the Instance call that follows a Reset, because a manager already made does not look again.
 */
#include "quobble/player_manager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "quobble/byte_stream_memory.h"
#include "quobble/game_events.h"

namespace {

// Copies the range from begin to end, so the length comes from the string itself and not from a
// terminator.
std::string Text(const norv::String& text)
{
    return {text.begin(), text.end()};
}

// Ties the save hook to the life of one test: saved_ starts empty for each, and the destructor
// detaches the hook again.
class Players : public ProfileFiles {
protected:
    Players()
    {
        // The lambda holds this, while GameEvents outlives the fixture, so the hook must not stay
        // set after the test.
        GameEvents::Get().file_saved = [this](const std::string& name) { saved_.push_back(name); };
    }
    // The body runs before saved_ is destroyed, so no later save can push into a dead vector.
    ~Players() override { GameEvents::Get().file_saved = nullptr; }

    // A profile file of a player with that name and points.
    Bytes Profile(const char* name, int points = 0) const
    {
        Player player(0);
        player.SetName(name);
        player.SetPoints(points);
        // Saving to memory gives the expected bytes without touching the profile folder or adding
        // a name to saved_.
        ByteStreamMemory stream;
        player.Save(stream);
        return {stream.GetBytes().begin(), stream.GetBytes().end()};
    }

    // Goes through Instance, so after a Reset this call is also what makes the new manager and
    // triggers the scan of the files.
    std::vector<std::string> LoadedNames()
    {
        std::vector<std::string> names;
        for (const auto& player : PlayerManager::Instance().GetPlayers())
            names.push_back(Text(player->GetName()));
        return names;
    }

    // Names of the files reported as saved, in order and without their folder. Tests that loop
    // over cases clear it before the step they measure.
    std::vector<std::string> saved_;
};

using Names = std::vector<std::string>;

TEST_F(Players, WithoutFilesOneFreshPlayerIsCurrentAndNothingIsWritten)
{
    PlayerManager& players = PlayerManager::Instance();
    EXPECT_EQ(LoadedNames(), Names{"Player"});
    EXPECT_EQ(players.GetCurrentPosition(), 0);
    EXPECT_EQ(&players.GetCurrentPlayer(), players.GetPlayers()[0].get());
    // Has to come before SaveAll, which makes the folder: loading alone must leave the disk as it
    // was.
    EXPECT_FALSE(std::filesystem::exists(data_ / "tervane"));

    players.SaveAll();
    // The settings go first, then the player. The settings file holds just the current position,
    // here 0.
    EXPECT_EQ(saved_, (Names{"settings.dat", "profile0.dat"}));
    EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(0));
    EXPECT_EQ(ReadProfile("profile0.dat"), Golden("fresh.dat"));
}

// Tools play with a player of their own: the files stay unread, and the
// next manager made the usual way reads them again.
TEST_F(Players, AManagerWithoutFilesHoldsOneFreshPlayerWhateverTheFolderHolds)
{
    WriteProfile("profile0.dat", Profile("p0", 700));
    WriteProfile("profile1.dat", Profile("p1"));
    WriteProfile("settings.dat", Int32Bytes(1));
    PlayerManager& players = PlayerManager::InstanceWithoutFiles();
    EXPECT_EQ(LoadedNames(), Names{"Player"});
    EXPECT_EQ(players.GetCurrentPlayer().GetPoints(), 0);
    // The manager without files takes the singleton's place, so code that calls Instance gets this
    // same player until Reset.
    EXPECT_EQ(&PlayerManager::Instance(), &players);

    PlayerManager::Reset();
    EXPECT_EQ(LoadedNames(), (Names{"p0", "p1"}));
    // Neither making the two managers nor dropping the first one may write anything.
    EXPECT_TRUE(saved_.empty());
}

// Profiles are numbered from 0 without gaps, and the scan relies on that: it ends at the first
// number that has no file, or after five players.
TEST_F(Players, TheScanStopsAtTheFirstMissingFileAndAtFive)
{
    struct Case {
        std::vector<int> files;
        Names loaded;
    };
    // With files 0, 1 and 3 the gap at 2 hides p3. With 1 and 2 the gap is at 0, so nothing loads
    // and a fresh player stands in. With seven files, p5 and p6 stay unread.
    const Case cases[] = {
        {{0, 1, 3}, {"p0", "p1"}},
        {{1, 2}, {"Player"}},
        {{0, 1, 2, 3, 4, 5, 6}, {"p0", "p1", "p2", "p3", "p4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        // Files left from the round before would fill the gaps: profile0.dat of the first case
        // would let the second one load players.
        std::filesystem::remove_all(data_ / "tervane");
        for (const int number : c.files) {
            const std::string name = "p" + std::to_string(number);
            WriteProfile("profile" + std::to_string(number) + ".dat", Profile(name.c_str()));
        }
        PlayerManager::Reset();
        EXPECT_EQ(LoadedNames(), c.loaded);
        // Each keeps the file it came from.
        const auto& players = PlayerManager::Instance().GetPlayers();
        // Holds for the fresh player too: in the second case it is given profile0.dat although no
        // such file exists.
        for (std::size_t i = 0; i < players.size(); ++i)
            EXPECT_EQ(Text(players[i]->GetFilePath().get_text()), Path("profile" + std::to_string(i) + ".dat"));
    }
}

TEST_F(Players, TheSettingsFilePicksTheCurrentPlayer)
{
    struct Case {
        const char* what;
        // Just null or not null matters here; the content comes from bytes, so an empty file and a
        // missing one can be told apart.
        const char* settings; // null: no file
        Bytes bytes;
        int current;
    };
    // A position outside the three players falls back to 0. Three bytes are no whole number: 02 00
    // 00 gives 0, not 2. In a longer file the first four bytes count and the rest is ignored.
    const Case cases[] = {
        {"missing", nullptr, "", 0},
        {"second", "", Int32Bytes(1), 1},
        {"third", "", Int32Bytes(2), 2},
        {"past the end", "", Int32Bytes(3), 0},
        {"minus one", "", Int32Bytes(-1), 0},
        {"three bytes", "", Bytes("\x02\x00\x00", 3), 0},
        {"empty", "", "", 0},
        {"longer", "", Int32Bytes(1) + "more", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i)
            WriteProfile("profile" + std::to_string(i) + ".dat", Profile(("p" + std::to_string(i)).c_str()));
        // SaveAll at the end of each round leaves a settings file behind, which a case without one
        // must not find.
        std::filesystem::remove(Path("settings.dat"));
        if (c.settings != nullptr)
            WriteProfile("settings.dat", c.bytes);
        PlayerManager::Reset();
        PlayerManager& players = PlayerManager::Instance();
        EXPECT_EQ(players.GetCurrentPosition(), c.current);
        EXPECT_EQ(Text(players.GetCurrentPlayer().GetName()), "p" + std::to_string(c.current));
        // Shut-down writes the settings whole again.
        players.SaveAll();
        // A position that was refused is also replaced on disk: a file that held 3 holds 0
        // afterwards.
        EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(c.current));
    }
}

TEST_F(Players, ASixthPlayerIsRefused)
{
    PlayerManager& players = PlayerManager::Instance();
    // The fresh player takes position 0, so four more fit, at 1 to 4. AddPlayer returns the new
    // position and makes that player current.
    for (int number = 1; number < 5; ++number) {
        EXPECT_EQ(players.AddPlayer(norv::String::format("new%d", number)), number);
        EXPECT_EQ(players.GetCurrentPosition(), number);
        EXPECT_EQ(Text(players.GetCurrentPlayer().GetFilePath().get_text()), Path(norv::String::format("profile%d.dat", number).data()));
    }
    // A refusal returns -1 and changes neither the list nor the current position, which stays at
    // 4.
    EXPECT_EQ(players.AddPlayer("sixth"), -1);
    EXPECT_EQ(players.GetCount(), 5);
    EXPECT_EQ(players.GetCurrentPosition(), 4);
    EXPECT_TRUE(players.HasPlayer("new3"));
    // Names are compared with their case.
    EXPECT_FALSE(players.HasPlayer("New3"));
    EXPECT_FALSE(players.HasPlayer("sixth"));
    // Adding writes nothing.
    EXPECT_TRUE(saved_.empty());
}

// Players behind the deleted one move down a place and take the file of their new number, so each
// remaining player is saved again and the last file is left over.
TEST_F(Players, DeletingSavesTheRenumberedPlayersAndRemovesTheHighestFile)
{
    struct Case {
        int current;
        int deleted;
        Names left;
        int current_after;
    };
    // The current position follows its player: with 2 current and 0 deleted, p2 moves to 1 and so
    // does the position. Deleting behind the current player changes nothing. When the current
    // player goes, as in the first case, p1 slides into position 0 and becomes current.
    const Case cases[] = {
        {0, 0, {"p1", "p2"}, 0},
        {2, 0, {"p1", "p2"}, 1},
        {1, 2, {"p0", "p1"}, 1},
        {2, 1, {"p0", "p2"}, 1},
        {0, 1, {"p0", "p2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "current " << c.current << ", deleted " << c.deleted);
        for (int i = 0; i < 3; ++i)
            WriteProfile("profile" + std::to_string(i) + ".dat", Profile(("p" + std::to_string(i)).c_str(), i));
        WriteProfile("settings.dat", Int32Bytes(c.current));
        PlayerManager::Reset();
        saved_.clear();
        PlayerManager& players = PlayerManager::Instance();
        players.DeletePlayer(c.deleted);
        EXPECT_EQ(LoadedNames(), c.left);
        EXPECT_EQ(players.GetCurrentPosition(), c.current_after);
        // Both remaining files are written even when the last player went and nothing moved. The
        // settings are not written here.
        EXPECT_EQ(saved_, (Names{"profile0.dat", "profile1.dat"}));
        // Left in place, it would come back as a third player at the next scan.
        EXPECT_FALSE(HasProfile("profile2.dat"));
        for (int i = 0; i < 2; ++i) {
            // Player i was written with i points, so the digit in the name gives the points: "p2"
            // has 2. This shows that the whole player moved, not just the name.
            const int points = c.left[static_cast<std::size_t>(i)][1] - '0';
            EXPECT_EQ(ReadProfile("profile" + std::to_string(i) + ".dat"),
                      Profile(c.left[static_cast<std::size_t>(i)].c_str(), points));
        }
    }
}

// The highest file may go only when the renumbered saves worked; otherwise a player would be lost
// from disk.
TEST_F(Players, ADeleteWhoseSavesFailKeepsTheHighestFile)
{
    for (int i = 0; i < 3; ++i)
        WriteProfile("profile" + std::to_string(i) + ".dat", Profile(("p" + std::to_string(i)).c_str()));
    // The third player cannot be saved as profile1.dat: its only copy stays.
    std::filesystem::create_directories(Path("profile1.dat.tmp"));
    PlayerManager::Instance().DeletePlayer(0);
    // In memory the delete goes through regardless of the failed save.
    EXPECT_EQ(LoadedNames(), (Names{"p1", "p2"}));
    // The move of p1 into profile0.dat worked and is reported; the failed write to profile1.dat is
    // not.
    EXPECT_EQ(saved_, Names{"profile0.dat"});
    EXPECT_EQ(ReadProfile("profile2.dat"), Profile("p2"));
}

TEST_F(Players, DeletingLeavesALonePlayerAndBadPositionsAlone)
{
    PlayerManager& players = PlayerManager::Instance();
    players.DeletePlayer(0);
    EXPECT_EQ(players.GetCount(), 1);
    players.AddPlayer("second");
    // With two players, 2 is the first position past the end.
    players.DeletePlayer(2);
    players.DeletePlayer(-1);
    EXPECT_EQ(LoadedNames(), (Names{"Player", "second"}));
    EXPECT_TRUE(saved_.empty());
}

// SaveSettings copies the switches from the sound manager into the current player, then writes the
// settings and that player's file. ApplySoundSettings goes the other way.
TEST_F(Players, SaveSettingsWritesThePositionAndTakesTheSoundSwitches)
{
    struct Case {
        int position;
        Bytes settings;
        bool music_on;
        bool effects_on;
    };
    // Positions 7 and -1 are both written as -1, the four ff bytes, which a later load turns into
    // position 0.
    const Case cases[] = {
        {1, Int32Bytes(1), false, true},
        {0, Int32Bytes(0), true, false},
        // No player of the list is current: the first stands in.
        {7, Bytes("\xff\xff\xff\xff", 4), false, false},
        {-1, Bytes("\xff\xff\xff\xff", 4), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        PlayerManager::Reset();
        PlayerManager& players = PlayerManager::Instance();
        // The first round saves profile1.dat but no profile0.dat, so the second round's scan stops
        // at once and yields one fresh player. From the third round on both files exist and two
        // players load.
        if (players.GetCount() == 1)
            players.AddPlayer("second");
        players.SetCurrentPosition(c.position);
        SoundManager::Instance().music_on = c.music_on;
        SoundManager::Instance().effects_on = c.effects_on;
        saved_.clear();
        players.SaveSettings();
        EXPECT_EQ(ReadProfile("settings.dat"), c.settings);
        const Player& current = players.GetCurrentPlayer();
        EXPECT_EQ(current.IsMusicOn(), c.music_on);
        EXPECT_EQ(current.IsEffectsOn(), c.effects_on);
        const std::string file = c.position == 1 ? "profile1.dat" : "profile0.dat";
        EXPECT_EQ(saved_, (Names{"settings.dat", file}));
        // The file must match the player as it is after the call, so a change made after writing
        // would show.
        ByteStreamMemory stream;
        current.Save(stream);
        EXPECT_EQ(ReadProfile(file), Bytes(stream.GetBytes().begin(), stream.GetBytes().end()));
    }
}

TEST_F(Players, SoundSettingsGoToTheGameSound)
{
    PlayerManager& players = PlayerManager::Instance();
    Player& player = players.GetCurrentPlayer();
    // Quarters and halves are exact as floats, so the volumes can be compared for equality.
    player.SetMusicVolume(0.25f);
    player.SetEffectsVolume(0.5f);
    player.SetMusicOn(false);
    player.SetEffectsOn(false);
    players.ApplySoundSettings();
    const SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(sound.music_volume, 0.25f);
    EXPECT_EQ(sound.effects_volume, 0.5f);
    EXPECT_FALSE(sound.music_on);
    EXPECT_FALSE(sound.effects_on);

    // Both directions are tried, so a switch that already had the wanted value cannot pass for one
    // that was set.
    player.SetMusicOn(true);
    player.SetEffectsOn(true);
    players.ApplySoundSettings();
    EXPECT_TRUE(sound.music_on);
    EXPECT_TRUE(sound.effects_on);
}

TEST_F(Players, ShutDownSavesEveryPlayerCurrentFirst)
{
    PlayerManager& players = PlayerManager::Instance();
    players.AddPlayer("second");
    players.AddPlayer("third");
    players.SetCurrentPosition(1);
    // Changes a player that is not current, to show that its data is written too.
    players.GetPlayer(2).SetPoints(42);
    players.SaveAll();
    // After the settings and the current player the others follow in list order, leaving out the
    // current one: 1, then 0 and 2.
    EXPECT_EQ(saved_, (Names{"settings.dat", "profile1.dat", "profile0.dat", "profile2.dat"}));
    PlayerManager::Reset();
    EXPECT_EQ(LoadedNames(), (Names{"Player", "second", "third"}));
    EXPECT_EQ(PlayerManager::Instance().GetCurrentPosition(), 1);
    EXPECT_EQ(PlayerManager::Instance().GetPlayer(2).GetPoints(), 42);
}

// A damaged profile still counts as a player: loading takes what it can, keeps the position in the
// list and lets the next save replace the file.
TEST_F(Players, HostileFilesLoadAsFarAsTheyGoAndAreWrittenWholeAgain)
{
    const Bytes good = Profile("p0", 5);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut in the name", good.substr(0, 9)},
        {"cut in the levels", good.substr(0, 70)},
        {"garbage", Bytes(40, '\xa5')},
        {"huge counts", Int32Bytes(0x7fffffff) + Int32Bytes(-5) + Bytes(100, '\xff')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data_ / "tervane");
        WriteProfile("profile0.dat", c.bytes);
        // A sound second file shows that damage in the first neither ends the scan nor shifts the
        // players behind it.
        WriteProfile("profile1.dat", good);
        WriteProfile("settings.dat", Int32Bytes(9));
        PlayerManager::Reset();
        PlayerManager& players = PlayerManager::Instance();
        // Stops here on failure, since the lines below ask for player 1.
        ASSERT_EQ(players.GetCount(), 2);
        EXPECT_EQ(players.GetCurrentPosition(), 0);
        EXPECT_EQ(Text(players.GetPlayer(1).GetName()), "p0");
        players.SaveAll();
        // Whole files again: the layout of a player as it now is.
        ByteStreamMemory stream;
        // What a damaged file yields is not fixed here, so the expected bytes are taken from the
        // loaded player itself.
        players.GetPlayer(0).Save(stream);
        EXPECT_EQ(ReadProfile("profile0.dat"), Bytes(stream.GetBytes().begin(), stream.GetBytes().end()));
        // Loading and saving an intact profile gives back the same bytes.
        EXPECT_EQ(ReadProfile("profile1.dat"), good);
        EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(0));
    }
}

// A save is first written beside the profile under a .tmp name, so a failure there leaves the old
// file whole.
TEST_F(Players, ASaveThatCannotBeWrittenLeavesTheOldFileAndReportsNothing)
{
    const Bytes old = Profile("old", 3);
    WriteProfile("profile0.dat", old);
    PlayerManager& players = PlayerManager::Instance();
    // Makes the new content differ from the old, so an overwritten file would be noticed.
    players.GetCurrentPlayer().SetPoints(4);
    // A folder where the new file would first be written.
    std::filesystem::create_directories(Path("profile0.dat.tmp"));
    EXPECT_FALSE(players.GetCurrentPlayer().SaveToFile());
    EXPECT_EQ(ReadProfile("profile0.dat"), old);
    EXPECT_TRUE(saved_.empty());
}

TEST_F(Players, ASaveIntoAFolderThatCannotBeMadeReportsNothing)
{
    // A file where the profile folder would be made.
    data_.write("tervane", "not a folder");
    PlayerManager& players = PlayerManager::Instance();
    // SaveAll must return normally although none of its files can be written.
    players.SaveAll();
    EXPECT_TRUE(saved_.empty());
    EXPECT_EQ(data_.read("tervane"), "not a folder");
}

} // namespace
