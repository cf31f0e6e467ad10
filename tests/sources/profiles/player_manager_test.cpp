/*
 * Drives the player manager against real files in a folder and checks what it loads, saves,
 * renumbers and logs. A typical test writes profile files, makes the manager anew from them, calls
 * it, and compares the names in its list, the bytes on disk and the order of saves. The manager is
 * one shared object that outlives a call, so a test must reset it before new files on disk can
 * count. Many tests put a folder or another odd entry where a file belongs, to make a read or a
 * write fail on purpose. One runs the delete in a child process and stops it at successive steps.
 */
#include "quobble/profiles/player_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "norv/core/scoped_variable.h"
#include "plain_text.h"
#include "profile_fixture.h"
#include "quobble/kit/byte_stream_memory.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/game_sound.h"
#include "quobble/profiles/profile_files.h"

namespace {

// Records the name of each file reported as saved, in order, so a test can check both which files
// were written and which came first. Resetting the manager does not empty that record; tests with
// several cases clear it themselves.
class Players : public ProfileFiles {
protected:
    Players()
    {
        // The callback holds a pointer to this fixture, so it must not outlive the fixture; the
        // destructor takes it away again.
        GameEvents::Get().file_saved = [this](const std::string& name) { saved_.push_back(name); };
    }
    ~Players() override
    {
        GameEvents::Get().file_saved = nullptr;
        // A hook left set would refer to locals of a test that has ended.
        SetProfileStepHook(nullptr);
    }

    // A profile file of a player with that name and points.
    Bytes Profile(const char* name, int points = 0) const
    {
        // This player is only serialized in memory and touches no file. The bytes come from the
        // same Save that the manager's players use, so comparing with them shows which player is
        // in a file; the layout itself is pinned by the golden files.
        Player player(0);
        player.SetName(name);
        player.SetPoints(points);
        ByteStreamMemory stream;
        player.Save(stream);
        return {stream.GetBytes().begin(), stream.GetBytes().end()};
    }

    // Asks for the instance, so right after a Reset this call is what makes the new manager and
    // reads the folder.
    std::vector<std::string> LoadedNames()
    {
        std::vector<std::string> names;
        for (const auto& player : PlayerManager::Instance().GetPlayers())
            names.push_back(text(player->GetName()));
        return names;
    }

    // The manager made anew from the folder, and what its making logged.
    std::string Reload()
    {
        // Instance returns a manager that already exists, so without the Reset nothing would be
        // read again. The capture starts after it and holds only what the making prints.
        PlayerManager::Reset();
        testing::internal::CaptureStdout();
        PlayerManager::Instance();
        return testing::internal::GetCapturedStdout();
    }

    std::string ProfileName(int number) const { return "profile" + std::to_string(number) + ".dat"; }

    std::vector<std::string> saved_;
    // A failed save's message box is printed on standard error.
    norv::testing_support::ScopedVariable box_{"NORV_MESSAGEBOX", "ok"};
};

using Names = std::vector<std::string>;

TEST_F(Players, WithoutFilesOneFreshPlayerIsCurrentAndNothingIsWritten)
{
    PlayerManager& players = PlayerManager::Instance();
    EXPECT_EQ(LoadedNames(), Names{"Player"});
    EXPECT_EQ(players.GetCurrentPosition(), 0);
    // Compares addresses: the current player is the object in the list, not a copy, so changes
    // made through it reach the list.
    EXPECT_EQ(&players.GetCurrentPlayer(), players.GetPlayers()[0].get());
    // Starting up does not even create the folder; the first save does.
    EXPECT_FALSE(std::filesystem::exists(data_ / "tervane"));

    players.SaveAll();
    // The outer parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(saved_, (Names{"settings.dat", "profile0.dat"}));
    EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(0));
    EXPECT_EQ(ReadProfile("profile0.dat"), Golden("fresh.dat"));
}

// Tools play with a player of their own: the files stay unread, and the
// next manager made the usual way reads them again.
TEST_F(Players, AManagerWithoutFilesHoldsOneFreshPlayerWhateverTheFolderHolds)
{
    // The points and the settings position differ from a fresh player's, so reading any of these
    // files would show in the checks below.
    WriteProfile("profile0.dat", Profile("p0", 700));
    WriteProfile("profile1.dat", Profile("p1"));
    WriteProfile("settings.dat", Int32Bytes(1));
    PlayerManager& players = PlayerManager::InstanceWithoutFiles();
    EXPECT_EQ(LoadedNames(), Names{"Player"});
    EXPECT_EQ(players.GetCurrentPlayer().GetPoints(), 0);
    // Code that asks for the usual instance gets this same manager until the next Reset.
    EXPECT_EQ(&PlayerManager::Instance(), &players);

    PlayerManager::Reset();
    EXPECT_EQ(LoadedNames(), (Names{"p0", "p1"}));
    EXPECT_TRUE(saved_.empty());
}

TEST_F(Players, EveryFileLoadsInNumberOrderPastGapsUpToFive)
{
    // Numbers 0 to 9 are looked at and loading ends at five players: 2, 5 and 9 all load in spite
    // of the gaps, while of 0 to 6 the last two stay out.
    struct Case {
        std::vector<int> files;
        Names loaded;
    };
    const Case cases[] = {
        {{0, 1, 3}, {"p0", "p1", "p3"}},
        {{1, 2}, {"p1", "p2"}},
        {{2, 5, 9}, {"p2", "p5", "p9"}},
        {{0, 1, 2, 3, 4, 5, 6}, {"p0", "p1", "p2", "p3", "p4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        // Files of the case before would fill the gaps this one is about.
        std::filesystem::remove_all(data_ / "tervane");
        for (const int number : c.files)
            WriteProfile(ProfileName(number), Profile(("p" + std::to_string(number)).c_str()));
        PlayerManager::Reset();
        EXPECT_EQ(LoadedNames(), c.loaded);
        // Each keeps the file it came from.
        for (const auto& player : PlayerManager::Instance().GetPlayers()) {
            // The digit after the p is the file number, as in p5 giving 5; this works because the
            // numbers have one digit.
            const int number = text(player->GetName())[1] - '0';
            EXPECT_EQ(player->GetFileNumber(), number);
            EXPECT_EQ(text(player->GetFilePath().get_text()), Path(ProfileName(number)));
        }
    }
}

// New players fill the gaps, so a later start lists them where they are now.
TEST_F(Players, ANewPlayerTakesTheFirstFreeNumberAndNoPlayerIsSavedOver)
{
    WriteProfile("profile0.dat", Profile("Ada"));
    WriteProfile("profile2.dat", Profile("Cal", 333));
    PlayerManager& players = PlayerManager::Instance();
    EXPECT_EQ(LoadedNames(), (Names{"Ada", "Cal"}));
    // Numbers 0 and 2 are taken, so Dan gets 1. The list is kept in order of file number, which
    // puts him between Ada and Cal and makes position 1 current.
    EXPECT_EQ(players.AddPlayer("Dan"), 1);
    EXPECT_EQ(players.GetCurrentPosition(), 1);
    // The gap is filled now, so Eve gets 3, the next number after Cal's 2.
    EXPECT_EQ(players.AddPlayer("Eve"), 3);
    EXPECT_EQ(players.GetCurrentPosition(), 3);
    EXPECT_EQ(LoadedNames(), (Names{"Ada", "Dan", "Cal", "Eve"}));
    players.SaveAll();
    // The 333 points show that the file still holds Cal and was not taken over when Dan moved him
    // to position 2.
    EXPECT_EQ(ReadProfile("profile2.dat"), Profile("Cal", 333));

    Reload();
    EXPECT_EQ(LoadedNames(), (Names{"Ada", "Dan", "Cal", "Eve"}));
    // SaveAll wrote position 3 to the settings, so Eve is current again after the reload.
    EXPECT_EQ(PlayerManager::Instance().GetCurrentPosition(), 3);
}

TEST_F(Players, AFileThatCannotBeReadIsLoggedAndNeverSavedOver)
{
    const Bytes hidden = Profile("Bea");
    // Each case puts something unreadable at the path and later tells whether it is still there.
    // Opening a pipe to read can wait forever for a writer, and /dev/zero has no end, so a plain
    // open and read would hang the test here and not just fail.
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::function<bool(const std::string& path)> unchanged;
    } cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
         [](const std::string& path) { return std::filesystem::exists(path + "/inside"); }},
        {"a link to nothing", [](const std::string& path) { std::filesystem::create_symlink("gone.dat", path); },
         [](const std::string& path) {
             // is_symlink looks at the link itself and exists follows it. Both hold only while the
             // link is in place and no save has created its target.
             return std::filesystem::is_symlink(path) && !std::filesystem::exists(path);
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         [](const std::string& path) { return std::filesystem::is_fifo(path); }},
        {"a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         [](const std::string& path) { return std::filesystem::is_symlink(path); }},
        {"a file without read permission",
         [&hidden](const std::string& path) {
             std::ofstream(path, std::ios::binary) << hidden;
             std::filesystem::permissions(path, std::filesystem::perms::none);
         },
         [&hidden](const std::string& path) {
             // The file must be made readable again before its bytes can be compared.
             std::filesystem::permissions(path, std::filesystem::perms::owner_read);
             return ReadFileBytes(path) == hidden;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data_ / "tervane");
        WriteProfile("profile0.dat", Profile("Ada"));
        WriteProfile("profile2.dat", Profile("Cal", 333));
        const std::string path = Path("profile1.dat");
        c.make(path);
        // Every permission is granted to some users.
        if (std::string(c.what) == "a file without read permission" && std::ifstream(path).is_open())
            continue;

        const std::string logged = Reload();
        // The line must name the full path; the reason in the brackets differs from case to case
        // and is left open.
        EXPECT_NE(logged.find("Quobble: " + path + " cannot be read ("), std::string::npos) << logged;
        EXPECT_EQ(LoadedNames(), (Names{"Ada", "Cal"}));
        PlayerManager& players = PlayerManager::Instance();
        // Number 1 counts as taken although no player was loaded from it, so Dan gets 3. The
        // result is the file number and not the position, which is 2 here.
        EXPECT_EQ(players.AddPlayer("Dan"), 3);
        EXPECT_EQ(players.AddPlayer("Eve"), 4);
        players.SaveAll();
        // Checked before the reload, so that it speaks of what the saves did to the entry.
        EXPECT_TRUE(c.unchanged(path));
        EXPECT_EQ(ReadProfile("profile2.dat"), Profile("Cal", 333));

        Reload();
        // Dan and Eve come back from profile3.dat and profile4.dat, which shows their saves went
        // to numbers that a start reads.
        EXPECT_EQ(LoadedNames(), (Names{"Ada", "Cal", "Dan", "Eve"}));
    }
}

// With every number held by a file that cannot be read, the fresh player has
// no file a later start would read: its saves fail, and the player is told.
TEST_F(Players, WithEveryNumberUnreadableThePlayerIsToldNothingIsSaved)
{
    // Takes up all ten numbers a start looks at. The inner folder keeps each one from being empty.
    for (int number = 0; number < 10; ++number)
        std::filesystem::create_directories(Path(ProfileName(number)) + "/inside");
    // Used here for its capture as well: the ten lines about unreadable files stay out of the
    // test's output.
    Reload();
    PlayerManager& players = PlayerManager::Instance();
    ASSERT_EQ(players.GetCount(), 1);
    // The list has room for four more, but no number is free, so the player is refused just as
    // when the list is full.
    EXPECT_EQ(players.AddPlayer("second"), -1);
    testing::internal::CaptureStderr();
    players.SaveAll();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Your progress could not be saved"), std::string::npos);
    // The settings have their own file and still go through; only the player's save fails.
    EXPECT_EQ(saved_, std::vector<std::string>{"settings.dat"});
    // Looks for stray files, such as a profile under an eleventh number or a leftover temporary
    // one.
    for (const auto& entry : std::filesystem::directory_iterator(data_ / "tervane/quobble"))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "settings.dat") << entry.path();
}

TEST_F(Players, TheSettingsFilePicksTheCurrentPlayer)
{
    // The settings field only says whether a file is written at all; its content is in the bytes
    // field.
    struct Case {
        const char* what;
        const char* settings; // null: no file
        Bytes bytes;
        int current;
    };
    // Positions 0 to 2 exist here, so 3 and -1 both fall back to 0. The three bytes begin with a
    // 2, so position 0 shows that a short file is not filled up and used. Of a longer file the
    // first four bytes count.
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
        std::filesystem::remove(Path("settings.dat"));
        // A copy kept by the short cases would otherwise still be there when the longer file,
        // which must leave none, is checked.
        std::filesystem::remove(Path("settings.dat.damaged"));
        if (c.settings != nullptr)
            WriteProfile("settings.dat", c.bytes);
        Reload();
        PlayerManager& players = PlayerManager::Instance();
        EXPECT_EQ(players.GetCurrentPosition(), c.current);
        // Too short for a position: kept aside before it is written anew.
        const bool short_file = c.settings != nullptr && c.bytes.size() < 4;
        EXPECT_EQ(HasProfile("settings.dat.damaged"), short_file);
        if (short_file) {
            EXPECT_EQ(ReadProfile("settings.dat.damaged"), c.bytes);
        }
        EXPECT_EQ(text(players.GetCurrentPlayer().GetName()), "p" + std::to_string(c.current));
        // Shut-down writes the settings whole again.
        players.SaveAll();
        // Holds the position in use, not the one read: after a stored 3 the file says 0.
        EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(c.current));
    }
}

TEST_F(Players, ASixthPlayerIsRefused)
{
    PlayerManager& players = PlayerManager::Instance();
    // The fresh player already holds number 0, so four more make the five allowed.
    for (int number = 1; number < 5; ++number) {
        EXPECT_EQ(players.AddPlayer(norv::String::format("new%d", number)), number);
        // With no gap in the numbers, position and file number are the same.
        EXPECT_EQ(players.GetCurrentPosition(), number);
        EXPECT_EQ(text(players.GetCurrentPlayer().GetFilePath().get_text()), Path(norv::String::format("profile%d.dat", number).data()));
    }
    EXPECT_EQ(players.AddPlayer("sixth"), -1);
    EXPECT_EQ(players.GetCount(), 5);
    EXPECT_EQ(players.GetCurrentPosition(), 4);
    EXPECT_TRUE(players.HasPlayer("new3"));
    // Names are compared with regard to case.
    EXPECT_FALSE(players.HasPlayer("New3"));
    EXPECT_FALSE(players.HasPlayer("sixth"));
    // Adding writes nothing.
    EXPECT_TRUE(saved_.empty());
}

TEST_F(Players, DeletingSavesTheRenumberedPlayersAndRemovesTheHighestFile)
{
    // The player that was current stays current and its position follows it: with p2 current at 2,
    // deleting p0 moves it to 1. When the current player itself is deleted from position 0, the
    // next one takes its place.
    struct Case {
        int current;
        int deleted;
        Names left;
        int current_after;
    };
    const Case cases[] = {
        {0, 0, {"p1", "p2"}, 0},
        {2, 0, {"p1", "p2"}, 1},
        {1, 2, {"p0", "p1"}, 1},
        {2, 1, {"p0", "p2"}, 1},
        {0, 1, {"p0", "p2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "current " << c.current << ", deleted " << c.deleted);
        // Gives each player its own number as points, so that a file's content can be tied to the
        // player after the files are renumbered.
        for (int i = 0; i < 3; ++i)
            WriteProfile("profile" + std::to_string(i) + ".dat", Profile(("p" + std::to_string(i)).c_str(), i));
        WriteProfile("settings.dat", Int32Bytes(c.current));
        PlayerManager::Reset();
        // The record still holds the saves of the case before.
        saved_.clear();
        PlayerManager& players = PlayerManager::Instance();
        players.DeletePlayer(c.deleted);
        EXPECT_EQ(LoadedNames(), c.left);
        EXPECT_EQ(players.GetCurrentPosition(), c.current_after);
        // Both remaining players are saved under their new numbers, and the settings file is not
        // part of a delete.
        EXPECT_EQ(saved_, (Names{"profile0.dat", "profile1.dat"}));
        EXPECT_FALSE(HasProfile("profile2.dat"));
        for (int i = 0; i < 2; ++i) {
            // The name p2 gives 2, the points written with it above.
            const int points = c.left[static_cast<std::size_t>(i)][1] - '0';
            EXPECT_EQ(ReadProfile("profile" + std::to_string(i) + ".dat"),
                      Profile(c.left[static_cast<std::size_t>(i)].c_str(), points));
        }
    }
}

TEST_F(Players, ADeleteWhoseSavesFailLosesNoPlayer)
{
    for (int i = 0; i < 3; ++i)
        WriteProfile("profile" + std::to_string(i) + ".dat", Profile(("p" + std::to_string(i)).c_str()));
    // The third player cannot be saved as profile1.dat: the file it moved
    // into keeps it.
    std::filesystem::create_directories(Path("profile1.dat.tmp"));
    // The folder at the temporary name makes only the save into profile1.dat fail, while moving
    // profile2.dat there still works.
    testing::internal::CaptureStderr();
    PlayerManager::Instance().DeletePlayer(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Your progress could not be saved"), std::string::npos);
    EXPECT_EQ(LoadedNames(), (Names{"p1", "p2"}));
    // The save of p1 as profile0.dat goes through and is the only one reported.
    EXPECT_EQ(saved_, Names{"profile0.dat"});
    // These bytes come from the moved file. If the delete relied on the save alone, p2 would be on
    // no file now.
    EXPECT_EQ(ReadProfile("profile1.dat"), Profile("p2"));
    EXPECT_FALSE(HasProfile("profile2.dat"));
    Reload();
    EXPECT_EQ(LoadedNames(), (Names{"p1", "p2"}));
}

// A player whose file stays cannot be deleted: it would be back at the
// next start.
TEST_F(Players, APlayerWhoseFileCannotBeRemovedStays)
{
    WriteProfile("profile0.dat", Profile("p0"));
    WriteProfile("profile1.dat", Profile("p1"));
    // The manager has to load both players before the file is swapped; otherwise the folder would
    // be passed over as unreadable and there would be no second player to delete.
    PlayerManager& players = PlayerManager::Instance();
    // Replaced by a folder that is not empty, which unlink refuses.
    std::filesystem::remove(Path("profile1.dat"));
    std::filesystem::create_directories(Path("profile1.dat/inside"));
    // Both streams are captured because the reason goes to the log on standard output and the
    // message box to standard error.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    players.DeletePlayer(1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Your progress could not be saved"), std::string::npos);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(Path("profile1.dat") + " cannot be removed"),
              std::string::npos);
    // The removal comes before any other change, so its failure leaves the list whole and starts
    // no save.
    EXPECT_EQ(LoadedNames(), (Names{"p0", "p1"}));
    EXPECT_TRUE(saved_.empty());
}

TEST_F(Players, DeletingLeavesALonePlayerAndBadPositionsAlone)
{
    PlayerManager& players = PlayerManager::Instance();
    // The last player cannot be deleted, so the manager keeps someone to be current.
    players.DeletePlayer(0);
    EXPECT_EQ(players.GetCount(), 1);
    players.AddPlayer("second");
    // With two players the valid positions are 0 and 1, so this is the first one past the end.
    players.DeletePlayer(2);
    players.DeletePlayer(-1);
    EXPECT_EQ(LoadedNames(), (Names{"Player", "second"}));
    EXPECT_TRUE(saved_.empty());
}

TEST_F(Players, SaveSettingsWritesThePositionAndTakesTheSoundSwitches)
{
    struct Case {
        int position;
        Bytes settings;
        bool music_on;
        bool effects_on;
    };
    // Positions 7 and -1 are both written as four 0xff bytes, which is -1, while the player saved
    // is the first one, from profile0.dat.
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
        // The first case saves only profile1.dat, so the second starts with that one player, and
        // the one added takes the free number 0 and comes first. After that both files load and
        // nothing is added.
        if (players.GetCount() == 1)
            players.AddPlayer("second");
        players.SetCurrentPosition(c.position);
        // The switches are set on the game sound only. SaveSettings has to copy them to the
        // current player before it writes the file.
        GameSound::Instance().music_on = c.music_on;
        GameSound::Instance().effects_on = c.effects_on;
        saved_.clear();
        players.SaveSettings();
        EXPECT_EQ(ReadProfile("settings.dat"), c.settings);
        const Player& current = players.GetCurrentPlayer();
        EXPECT_EQ(current.IsMusicOn(), c.music_on);
        EXPECT_EQ(current.IsEffectsOn(), c.effects_on);
        const std::string file = c.position == 1 ? "profile1.dat" : "profile0.dat";
        EXPECT_EQ(saved_, (Names{"settings.dat", file}));
        ByteStreamMemory stream;
        current.Save(stream);
        // The file equals the player as it is now, which holds only if the switches were taken
        // over before the write.
        EXPECT_EQ(ReadProfile(file), Bytes(stream.GetBytes().begin(), stream.GetBytes().end()));
    }
}

TEST_F(Players, SoundSettingsGoToTheGameSound)
{
    PlayerManager& players = PlayerManager::Instance();
    Player& player = players.GetCurrentPlayer();
    // Both volumes can be held exactly as floats, so they can be compared without a tolerance.
    player.SetMusicVolume(0.25f);
    player.SetEffectsVolume(0.5f);
    player.SetMusicOn(false);
    player.SetEffectsOn(false);
    players.ApplySoundSettings();
    const GameSound& sound = GameSound::Instance();
    EXPECT_EQ(sound.music_volume, 0.25f);
    EXPECT_EQ(sound.effects_volume, 0.5f);
    EXPECT_FALSE(sound.music_on);
    EXPECT_FALSE(sound.effects_on);

    player.SetMusicOn(true);
    player.SetEffectsOn(true);
    // Goes from off to on as well, so a call that could only switch off would be noticed. Setting
    // a value on the player does not reach the sound before this call.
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
    // Changes a player that is not current, to show that its progress is saved too.
    players.GetPlayer(2).SetPoints(42);
    players.SaveAll();
    // With position 1 current the settings come first, then profile1.dat, then the others in list
    // order.
    EXPECT_EQ(saved_, (Names{"settings.dat", "profile1.dat", "profile0.dat", "profile2.dat"}));
    PlayerManager::Reset();
    EXPECT_EQ(LoadedNames(), (Names{"Player", "second", "third"}));
    EXPECT_EQ(PlayerManager::Instance().GetCurrentPosition(), 1);
    EXPECT_EQ(PlayerManager::Instance().GetPlayer(2).GetPoints(), 42);
}

TEST_F(Players, DamagedFilesAreKeptAsideLoadAsFarAsTheyGoAndAreWrittenWholeAgain)
{
    const Bytes good = Profile("p0", 5);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* logged;
    };
    // The name p0 has two letters, so the level records begin at byte 60 and take five bytes each;
    // 70 bytes hold two of the four. Nine bytes end inside the length of the name. The huge
    // numbers announce far more data than follows.
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"cut in the name", good.substr(0, 9), "breaks off"},
        {"cut in the levels", good.substr(0, 70), "breaks off"},
        {"garbage", Bytes(40, '\xa5'), "breaks off"},
        {"huge counts", Int32Bytes(0x7fffffff) + Int32Bytes(-5) + Bytes(100, '\xff'), "breaks off"},
        {"a huge name", Int32Bytes(2) + "v3" + Int32Bytes(0x7fffffff) + "Bob", "breaks off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile("profile0.dat", c.bytes);
        WriteProfile("profile1.dat", good);
        // Position 9 is past the end, so the first player becomes current and the settings are
        // later written as 0.
        WriteProfile("settings.dat", Int32Bytes(9));
        const std::string logged = Reload();
        EXPECT_NE(logged.find("Quobble: " + Path("profile0.dat") + " " + c.logged), std::string::npos) << logged;
        EXPECT_NE(logged.find("a copy is kept as profile0.dat.damaged"), std::string::npos) << logged;
        // Only the newest damaged file is kept.
        EXPECT_EQ(ReadProfile("profile0.dat.damaged"), c.bytes);
        PlayerManager& players = PlayerManager::Instance();
        // A damaged file still gives a player, made of the fields that could be read and defaults
        // for the rest.
        ASSERT_EQ(players.GetCount(), 2);
        EXPECT_EQ(players.GetCurrentPosition(), 0);
        EXPECT_EQ(text(players.GetPlayer(1).GetName()), "p0");
        players.SaveAll();
        // Whole files again: the layout of a player as it now is.
        ByteStreamMemory stream;
        players.GetPlayer(0).Save(stream);
        EXPECT_EQ(ReadProfile("profile0.dat"), Bytes(stream.GetBytes().begin(), stream.GetBytes().end()));
        // The copy must outlast the save that replaces the damaged file, as it is then the only
        // place with the old bytes.
        EXPECT_EQ(ReadProfile("profile0.dat.damaged"), c.bytes);
        EXPECT_EQ(ReadProfile("profile1.dat"), good);
        EXPECT_EQ(ReadProfile("settings.dat"), Int32Bytes(0));
        EXPECT_FALSE(HasProfile("profile1.dat.damaged"));
    }
}

TEST_F(Players, ADamagedFileThatCannotBeKeptAsideIsLeftAsItIs)
{
    const Bytes cut = Profile("Ada", 5).substr(0, 30);
    WriteProfile("profile0.dat", cut);
    WriteProfile("profile1.dat", Profile("Bea"));
    // A folder where the copy would first be written, so that no copy can be made.
    std::filesystem::create_directories(Path("profile0.dat.damaged.tmp"));
    const std::string logged = Reload();
    EXPECT_NE(logged.find("Quobble: " + Path("profile0.dat") + " breaks off"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no copy of it could be kept; it is left as it is"), std::string::npos) << logged;
    PlayerManager& players = PlayerManager::Instance();
    // Without a copy the file gives no player, because saving that player would destroy the only
    // bytes left. Number 0 stays taken, so Cal gets 2.
    EXPECT_EQ(LoadedNames(), Names{"Bea"});
    EXPECT_EQ(players.AddPlayer("Cal"), 2);
    players.SaveAll();
    EXPECT_EQ(ReadProfile("profile0.dat"), cut);
}

// A whole profile file may be followed by bytes of a later version; it is
// no damage.
TEST_F(Players, AWholeFileIsNeitherLoggedNorKeptAside)
{
    WriteProfile("profile0.dat", Profile("Ada") + "later");
    WriteProfile("settings.dat", Int32Bytes(0));
    // An empty log is the check here: a file that reads whole causes no message.
    EXPECT_EQ(Reload(), "");
    EXPECT_EQ(LoadedNames(), Names{"Ada"});
    EXPECT_FALSE(HasProfile("profile0.dat.damaged"));
}

TEST_F(Players, ASettingsFileThatCannotBeReadIsNeverSavedOver)
{
    WriteProfile("profile0.dat", Profile("Ada"));
    WriteProfile("profile1.dat", Profile("Bea"));
    std::filesystem::create_directories(Path("settings.dat/inside"));
    const std::string logged = Reload();
    EXPECT_NE(logged.find("Quobble: " + Path("settings.dat") + " cannot be read (not a regular file)"),
              std::string::npos)
        << logged;
    PlayerManager& players = PlayerManager::Instance();
    EXPECT_EQ(players.GetCurrentPosition(), 0);
    // Makes the second player current, so the order of the saves can be told from the order of the
    // list.
    players.SetCurrentPosition(1);
    players.GetCurrentPlayer().SetPoints(7);
    saved_.clear();
    players.SaveAll();
    // The settings file is left out and the players are saved all the same, the current one first.
    EXPECT_EQ(saved_, (Names{"profile1.dat", "profile0.dat"}));
    EXPECT_TRUE(std::filesystem::is_directory(Path("settings.dat/inside")));
}

// Deleting the first of four players moves three files; the game stopped
// before any one step of it leaves the players before the delete or after
// it, never one twice or one lost.
TEST_F(Players, ADeleteStoppedAtAnyStepLeavesTheOldListOrTheNew)
{
    const Names before{"Ann", "Bea", "Cal", "Dee"};
    // Each player has its place in the first list as its points.
    const auto points = [&before](const std::string& name) {
        // The place in the list serves as the points, as in Cal giving 2, so a file that mixes two
        // players would show.
        return static_cast<int>(std::find(before.begin(), before.end(), name) - before.begin());
    };
    for (const int deleted : {0, 2}) {
        Names after = before;
        after.erase(after.begin() + deleted);
        int steps_done = 0;
        // Has no end condition: each round stops the delete one step later, until a child gets
        // through and exits with 0.
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE(::testing::Message() << "deleted " << deleted << ", stopped before step " << stop);
            std::filesystem::remove_all(data_ / "tervane");
            for (const std::string& name : before)
                WriteProfile(ProfileName(points(name)), Profile(name.c_str(), points(name)));
            PlayerManager::Reset();
            PlayerManager::Instance();
            // The manager is loaded before the fork, so the child starts with the list in memory
            // and works on the same folder. The parent's own manager does not change.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int step = 0;
                // Set in the child only. The hook runs before a step, so with stop at 1 nothing
                // has been done on disk. _exit ends the process without destructors or the
                // fixture's clean-up, much like a game that is killed.
                SetProfileStepHook([&step, stop] {
                    if (++step == stop)
                        _exit(1);
                });
                PlayerManager::Instance().DeletePlayer(deleted);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            // Plays the next start after the stop, which may have to deal with a half-done delete.
            Reload();
            const Names loaded = LoadedNames();
            // Either list is right, as it depends on the step whether the delete already counts.
            EXPECT_TRUE(loaded == before || loaded == after) << ::testing::PrintToString(loaded);
            // Each player whole, with its own points.
            for (const auto& player : PlayerManager::Instance().GetPlayers())
                EXPECT_EQ(player->GetPoints(), points(text(player->GetName())));
            if (WEXITSTATUS(status) == 0) {
                // Done: the files numbered from 0 again.
                for (int i = 0; i < 3; ++i) {
                    const std::string& name = after[static_cast<std::size_t>(i)];
                    EXPECT_EQ(ReadProfile(ProfileName(i)), Profile(name.c_str(), points(name)));
                }
                EXPECT_FALSE(HasProfile("profile3.dat"));
                break;
            }
            steps_done = stop;
        }
        // The removal, the moves and the three saves.
        EXPECT_EQ(steps_done, 1 + (3 - deleted) + 3);
    }
}

TEST_F(Players, ASaveThatCannotBeWrittenLeavesTheOldFileAndTellsThePlayer)
{
    const Bytes old = Profile("old", 3);
    WriteProfile("profile0.dat", old);
    PlayerManager& players = PlayerManager::Instance();
    players.GetCurrentPlayer().SetPoints(4);
    // A folder where the new file would first be written.
    std::filesystem::create_directories(Path("profile0.dat.tmp"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(players.GetCurrentPlayer().SaveToFile());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Your progress could not be saved"), std::string::npos);
    // The new bytes go to the temporary name first, so a failure there does not touch the good
    // file.
    EXPECT_EQ(ReadProfile("profile0.dat"), old);
    EXPECT_TRUE(saved_.empty());
}

// However many files fail at once, one box says so, naming the folder; the
// game goes on.
TEST_F(Players, FailedSavesAtOnceShowOneBoxNamingTheFolder)
{
    // The first line is the title of the box. The division binds tighter than the plus, so the
    // path is joined before the text is put together.
    const std::string box = "Quobble\nYour progress could not be saved in " + data_ / "tervane/quobble" +
                            ".\nCheck that the folder can be written and that its disk has room.\n";
    // These write different numbers of files with three players: four at shut-down, two at a
    // level's end and two after a delete.
    const struct {
        const char* what;
        std::function<void(PlayerManager&)> saves;
    } cases[] = {
        {"shut-down", [](PlayerManager& players) { players.SaveAll(); }},
        {"a level's end", [](PlayerManager& players) { players.SaveSettings(); }},
        {"a delete", [](PlayerManager& players) { players.DeletePlayer(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data_ / "tervane");
        PlayerManager::Reset();
        // The manager and its players must exist before the folder is blocked, so that only the
        // saves meet the obstacle.
        PlayerManager& players = PlayerManager::Instance();
        players.AddPlayer("second");
        players.AddPlayer("third");
        // A file where the profile folder would be made.
        data_.write("tervane", "not a folder");
        testing::internal::CaptureStderr();
        c.saves(players);
        // Compares the whole output, so a second box for another file would fail the test.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), box);
        EXPECT_TRUE(saved_.empty());
        EXPECT_EQ(data_.read("tervane"), "not a folder");

        // Saves that go through say nothing.
        std::filesystem::remove(data_ / "tervane");
        testing::internal::CaptureStderr();
        players.SaveAll();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The next case expects that nothing was saved before its own failing saves.
        saved_.clear();
    }
}

} // namespace
