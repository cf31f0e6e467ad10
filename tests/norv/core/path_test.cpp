/*
 * Checks how paths are normalised: macros such as %app_path% at the start become folders,
 * backslashes become slashes, repeated slashes collapse and ASCII letters are lower-cased if
 * asked. The folders come from a macro table that is shared by living paths: it is read from the
 * environment when the first path appears and dropped with the last. Tests that change the
 * environment therefore depend on no path outliving them, and the fixture verifies that. The rest
 * covers sharing, ordering and walking of paths, the making of folders, and the text helpers of
 * PathMacros.
 */
#include "norv/core/filesystem_string.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "norv/core/file.h"
#include "norv/core/fresh_process.h"
#include "norv/core/gluck.h"
#include "norv/core/path_macros.h"
#include "norv/core/racing_threads.h"
#include "norv/core/scoped_variable.h"
#include "plain_text.h"

namespace norv {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedVariable;

// The path is a temporary and is gone on return, so by itself it does not keep the macro table
// alive between two calls.
std::string normalized(const char* path, bool lower_case = true)
{
    return text(FilesystemString(path, lower_case).get_text());
}

// On Linux /proc/self/exe links to the running program; resolving it gives a folder free of
// symbolic links. The slash is added because a file name is appended directly.
std::string executable_folder()
{
    return fs::canonical("/proc/self/exe").parent_path().string() + "/";
}

// The user's folders point into a new temporary folder whose name has upper-
// case letters, as a real home folder may. No path lives between the tests,
// so the first path of each test reads the folders afresh.
class PathsWithUserFolders : public ::testing::Test {
protected:
    PathsWithUserFolders()
        : root_(fs::temp_directory_path() / ("Norv_Paths_" + std::to_string(std::random_device()()))),
          data_home_("XDG_DATA_HOME", root_.string()),
          home_("HOME", (root_ / "Home_Dir").string()),
          config_home_("XDG_CONFIG_HOME", (root_ / "Config").string())
    {
        fs::create_directory(root_);
    }
    ~PathsWithUserFolders() override { fs::remove_all(root_); }

    void SetUp() override
    {
        // The folder name is random for each test, so a table left from an earlier one would give
        // another folder and be noticed here, before it confuses the test itself.
        ASSERT_EQ(normalized("%local_appdata%"), root_.string())
            << "a path outlived its test, so the macro table was not made afresh";
    }

    // Declared before the variables because members are initialised in this order and their values
    // are built from it.
    const fs::path root_;

private:
    ScopedVariable data_home_;
    ScopedVariable home_;
    ScopedVariable config_home_;
};

TEST_F(PathsWithUserFolders, EveryMacroExpandsToItsFolder)
{
    const std::string root = root_.string();
    const std::string program = fs::canonical("/proc/self/exe").filename().string();
    // The temporary folder keeps its upper-case letters while the part after the macro is
    // lower-cased: "/Quobble/x.dat" ends up as "/quobble/x.dat". The two start menu macros lead to
    // the same folder.
    const std::pair<const char*, std::string> cases[] = {
        {"%app_path%/data.pak", executable_folder() + "data.pak"},
        {"%app_name%", program},
        {"%system_path%/x", root + "/norv/system/x"},
        {"%windows_path%", root + "/norv/windows"},
        {"%desktop_path%/x", root + "/Home_Dir/Desktop/x"},
        {"%fonts_path%/a.ttf", "/usr/share/fonts/a.ttf"},
        {"%start_menu_path%", root + "/applications"},
        {"%start_menu_programs_path%", root + "/applications"},
        {"%common_desktop_path%/x", root + "/norv/common_desktop/x"},
        {"%common_start_menu_path%", root + "/norv/common_start_menu"},
        {"%common_start_menu_programs_path%", root + "/norv/common_programs"},
        {"%local_appdata%/Quobble/x.dat", root + "/quobble/x.dat"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(normalized(path), expected);
    }
}

TEST_F(PathsWithUserFolders, ExpandedFolderKeepsItsCaseAndItsFoldersCanBeMade)
{
    const FilesystemString settings("%local_appdata%/Quobble/Sub\\Settings.INI", true);
    EXPECT_EQ(text(settings.get_text()), root_.string() + "/quobble/sub/settings.ini");

    // Appending and normalising again lower-cases only the new part.
    const FilesystemString folder("%local_appdata%/Tervane/Quobble", true);
    EXPECT_EQ(text((folder + "/Profile1.DAT").get_text()), root_.string() + "/tervane/quobble/profile1.dat");
    // The copy starts with an already expanded folder containing upper-case letters. Normalising
    // must remember how much of the text came from the macro, or it would lower-case that part and
    // name a folder that does not exist.
    FilesystemString again(folder);
    again.normalize();
    EXPECT_EQ(again, folder);

    // Makes the folders leading to the last component and leaves that one out, so "sub" appears
    // but "settings.ini" does not. The macro's folder must have kept its case for them to land
    // inside root_.
    EXPECT_TRUE(File::create_folders(settings));
    EXPECT_TRUE(fs::is_directory(root_ / "quobble" / "sub"));
    EXPECT_FALSE(fs::exists(root_ / "quobble" / "sub" / "settings.ini"));
    // Folders that exist already are no error.
    EXPECT_TRUE(File::create_folders(settings));
}

TEST_F(PathsWithUserFolders, TableIsReadOnceWhilePathsLiveAndAfreshLater)
{
    const fs::path second = root_ / "Second_Home";
    {
        // Only its lifetime matters: while this path exists the table stays, so the changed
        // variable is not seen. Once it is gone the next path builds a new table and finds the
        // second folder.
        const FilesystemString alive("%local_appdata%", true);
        const ScopedVariable moved("XDG_DATA_HOME", second.string());
        EXPECT_EQ(normalized("%local_appdata%"), root_.string());
    }
    const ScopedVariable moved("XDG_DATA_HOME", second.string());
    EXPECT_EQ(normalized("%local_appdata%"), second.string());
}

TEST_F(PathsWithUserFolders, AppFolderCanStandForAnotherProgramsFolder)
{
    PathMacros::set_app_folder(String("/Other/Game\\Folder"));
    EXPECT_EQ(normalized("%app_path%/Data.pak"), "/Other/Game/Folder/data.pak");
    // An empty folder brings back the program's own one. The setting is static, so leaving it
    // changed would affect later tests.
    PathMacros::set_app_folder(String());
    EXPECT_EQ(normalized("%app_path%/data.pak"), executable_folder() + "data.pak");
}

// With no HOME and no account behind the user id there is no per-user folder
// at all: a path below one must fail rather than land at "/". The user id
// cannot be given back, so a fresh process takes it.
TEST(FilesystemString, MacroForAFolderTheMachineLacksFails)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "taking a user id without an account needs root";
    // The function returns a description of what went wrong, and an empty string means success.
    testing_support::expect_in_fresh_process([]() -> std::string {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            unsetenv(name);
        uid_t stranger = 2000000000;
        // Counts up until the id has no entry in the user database, since an existing account
        // would supply a home folder even without HOME.
        while (getpwuid(stranger) != nullptr)
            ++stranger;
        if (setuid(stranger) != 0)
            return "cannot take a user id without an account";

        std::string failures;
        const std::pair<const char*, const char*> cases[] = {
            {"%local_appdata%/Tervane/Quobble/profile1.dat", "%local_appdata%"},
            {"%desktop_path%/x", "%desktop_path%"},
        };
        for (const auto& [path, macro] : cases) {
            const std::string expected = std::string("no folder for ") + macro + " in " + path;
            try {
                // Getting here is the failure: the path should have thrown. If normalized throws,
                // nothing is appended and the handler compares the source and the message instead.
                failures += std::string(path) + " became " + normalized(path) + "\n";
            } catch (const Gluck& gluck) {
                if (text(gluck.get_where()) != "norv::PathMacros::normalize" || text(gluck.get_what()) != expected)
                    failures += text(gluck.get_where()) + ": " + text(gluck.get_what()) + "\n";
            }
        }
        // The fonts folder is fixed and does not hang on a home, so missing user folders must not
        // spoil the other macros.
        if (normalized("%fonts_path%/a.ttf") != "/usr/share/fonts/a.ttf")
            failures += "a folder that needs no home was lost\n";
        return failures;
    });
}

TEST(FilesystemString, Normalizes)
{
    const std::string app = executable_folder();
    const struct {
        const char* path;
        bool lower_case;
        std::string expected;
    } cases[] = {
        {"Data\\Levels\\L1.XML", true, "data/levels/l1.xml"},
        {"Data\\Levels\\L1.XML", false, "Data/Levels/L1.XML"},
        {"%app_path%/x", true, app + "x"},
        {"%APP_PATH%/x", true, app + "x"},
        {"%APP_PATH%/x", false, "%APP_PATH%/x"},
        {"data/%app_path%/x", true, "data/%app_path%/x"},
        {" %app_path%", true, " %app_path%"},
        {"a//b///c", true, "a/b/c"},
        {"a\\\\b", true, "a/b"},
        {"//server/x", true, "//server/x"},
        {"//", true, "//"},
        {"///x", true, "//x"},
        {"x//", true, "x/"},
        {"", true, ""},
        // Only ASCII letters are lower-cased, so UTF-8 text survives.
        {"\xc3\x84" "B/\xc3\xa9", true, "\xc3\x84" "b/\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.lower_case ? " lower-cased" : " as is"));
        EXPECT_EQ(normalized(c.path, c.lower_case), c.expected);
        // The same text given as a String must take the same way as a plain character pointer.
        EXPECT_EQ(text(FilesystemString(String(c.path), c.lower_case).get_text()), c.expected);
    }
}

TEST(FilesystemString, MadeFromUtf16Text)
{
    EXPECT_EQ(text(FilesystemString(WString(u"Donn\u00e9es\\Niveau.XML"), true).get_text()),
              "donn\xc3\xa9" "es/niveau.xml");
    const std::u16string unpaired = std::u16string(u"a\\") + char16_t(0xd800);
    const WString invalid(unpaired.data(), unpaired.data() + unpaired.size());
    EXPECT_TRUE(FilesystemString(invalid, true).get_text().empty());
}

TEST(FilesystemString, CopiesShareTheTextAndKeepTheFlag)
{
    const FilesystemString kept_case("Music\\Theme", false);
    const FilesystemString copy(kept_case);
    FilesystemString assigned;
    EXPECT_TRUE(assigned.is_lower_case());
    assigned = kept_case;
    const FilesystemString* copies[] = {&copy, &assigned};
    for (const FilesystemString* path : copies) {
        // Equal addresses mean that the copies share one buffer; comparing the text alone would
        // not show that.
        EXPECT_EQ(path->get_text().data(), kept_case.get_text().data());
        EXPECT_FALSE(path->is_lower_case());
    }
    // The appended tail follows the path's flag.
    EXPECT_EQ(text((kept_case + ".XM").get_text()), "Music/Theme.XM");
    EXPECT_EQ(text((FilesystemString("Sounds\\Click", true) + ".WAV").get_text()), "sounds/click.wav");
    // The join is normalised as well: the slash ending "data/" and the one starting "/x" become
    // one.
    EXPECT_EQ(text((FilesystemString("data/", true) + "/x").get_text()), "data/x");
}

TEST(FilesystemString, OrdersByteByByteWithPrefixesFirst)
{
    std::map<FilesystemString, int> keys;
    for (const char* name : {"b", "ab", "a", "B"})
        keys.emplace(FilesystemString(name, false), 0);
    std::vector<std::string> order;
    for (const auto& [key, value] : keys)
        order.push_back(text(key.get_text()));
    // Upper-case letters have lower codes than lower-case ones, so "B" comes before "a", and "a"
    // before the longer "ab".
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "ab", "b"}));
    // Equality looks at the text and ignores the flag.
    EXPECT_EQ(FilesystemString("A", true), FilesystemString("a", false));
}

TEST(FilesystemString, WalksItsComponents)
{
    const struct {
        const char* path;
        std::vector<std::string> components;
    } cases[] = {
        {"a/b/c/file.txt", {"a", "b", "c", "file.txt"}},
        {"/tmp/x", {"tmp", "x"}},
        {"a/b/", {"a", "b"}},
        {"name", {"name"}},
        {"//server/x", {"/server", "x"}},
        {"", {}},
        {"/", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FilesystemString path(c.path, true);
        const std::string whole = text(path.get_text());
        std::vector<std::string> components;
        String::size_type start = 0;
        String::size_type end = 0;
        // The walk ends when start becomes npos; end is npos then too. One leading slash is
        // skipped, so "/tmp/x" starts with "tmp", while "//server/x" keeps the second slash in
        // "/server". A trailing slash adds no empty component.
        for (path.first_component(start, end); start != String::npos; path.next_component(start, end))
            components.push_back(whole.substr(start, end - start));
        EXPECT_EQ(components, c.components);
        EXPECT_EQ(end, String::npos);
    }
}

TEST(FilesystemString, PathWithoutComponentsMakesNoFolder)
{
    // There is nothing to make, and that counts as success.
    EXPECT_TRUE(File::create_folders(FilesystemString("", true)));
    EXPECT_TRUE(File::create_folders(FilesystemString("/", true)));
}

// No path lives outside the threads, so the table is made and deleted over
// and over while the threads race.
TEST(FilesystemString, TableComesAndGoesSafelyAcrossThreads)
{
    const int failures = testing_support::failures_on_threads(4, 300, [](int) {
        // In each round the path may be the first to need the table or the last to let it go,
        // depending on the other threads.
        const FilesystemString font("%FONTS_PATH%\\A.ttf", true);
        return text(font.get_text()) == "/usr/share/fonts/a.ttf";
    });
    EXPECT_EQ(failures, 0);
}

TEST(PathMacros, Pieces)
{
    const struct {
        const char* text;
        const char* folder;
        const char* file_name;
        const char* without_extension;
    } cases[] = {
        {"a/b/c.txt", "a/b/", "c.txt", "a/b/c"},
        {"name", "", "name", ""},
        {"dir/", "dir/", "", ""},
        {"/", "/", "", ""},
        {"a.b.c", "", "a.b.c", "a.b"},
        {"dir.d/file", "dir.d/", "file", "dir"},
        {".hidden", "", ".hidden", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(PathMacros::get_folder(c.text)), c.folder);
        EXPECT_EQ(text(PathMacros::get_file_name(c.text)), c.file_name);
        EXPECT_EQ(text(PathMacros::remove_extension(c.text)), c.without_extension);
    }
}

TEST(PathMacros, KeptLeadingTextKeepsItsCaseAndIsNotExpandedAgain)
{
    const PathMacros macros;
    // Goes in as the number of leading characters to leave alone and comes back as the length of
    // the part that is to be kept from then on.
    String::size_type kept = 0;
    EXPECT_EQ(text(macros.normalize("%fonts_path%/X", true, kept)), "/usr/share/fonts/x");
    // The length of "/usr/share/fonts"; the "/X" behind it was lower-cased.
    EXPECT_EQ(kept, 16u);

    kept = 4;
    // The first four characters, "/Abc", stay as they are; only "/D\E//F" is normalised.
    EXPECT_EQ(text(macros.normalize("/Abc/D\\E//F", true, kept)), "/Abc/d/e/f");
    EXPECT_EQ(kept, 4u);
    kept = 2;
    // With leading text to keep, the start is already settled, so a macro there is not expanded.
    EXPECT_EQ(text(macros.normalize("%app_path%", true, kept)), "%app_path%");
}

} // namespace
} // namespace norv
