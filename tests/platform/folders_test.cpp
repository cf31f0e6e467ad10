/*
 * Checks how the platform's folders are derived from environment variables, the user-dirs file and
 * the account. Each test runs with HOME in a fresh temporary folder and without the two XDG
 * variables, then sets what it needs. Several tests change the variables between calls in one
 * process, so the functions have to read them anew and must not keep an earlier answer. The
 * environment is shared by the whole process, which is why the fixture restores it.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder and puts the folder variables back
// as they were, so nothing here reads or writes the real home.
class FoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, since TearDown has to restore
            // each as it was. The value is copied because a later setenv may invalidate the
            // pointer from getenv.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::string pattern = (fs::temp_directory_path() / "norv-folders-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The spaces in the name show up any step that would split or cut a path at a blank.
        home_ = root_ + "/Home Of Alice";
        fs::create_directory(home_);
        set("HOME", home_);
        unset("XDG_DATA_HOME");
        unset("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                set(name.c_str(), *value);
            else
                unset(name.c_str());
        }
        // googletest calls TearDown even when SetUp failed, and then no folder may have been made.
        if (!root_.empty())
            fs::remove_all(root_);
    }

    static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
    static void unset(const char* name) { unsetenv(name); }

    static void write_file(const std::string& path, const std::string& text)
    {
        // Creates missing parent folders first, as opening a stream for writing does not.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    std::string root_;
    std::string home_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FoldersTest, ExecutablePathIsThisAbsoluteTestProgram)
{
    const std::string path = executable_path();
    EXPECT_TRUE(path.starts_with("/")) << path;
    // Tied to the name of the test program: renaming that target means changing this line.
    EXPECT_TRUE(path.ends_with("/norv_platform_tests")) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
}

TEST_F(FoldersTest, DataHomeAndTheFoldersUnderItComeFromAbsoluteXdgDataHomeElseHome)
{
    struct Case {
        std::optional<std::string> xdg_data_home;
        std::string expected;
    };
    // An absolute path is used with its trailing slashes removed, so "/Data//" becomes "/Data". A
    // relative or empty value counts as unset and leads to .local/share under the home.
    const Case cases[] = {
        {root_ + "/My Data", root_ + "/My Data"},
        {root_ + "/Data//", root_ + "/Data"},
        {"relative/Data", home_ + "/.local/share"},
        {"", home_ + "/.local/share"},
        {std::nullopt, home_ + "/.local/share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg_data_home.value_or("(unset)"));
        if (c.xdg_data_home)
            set("XDG_DATA_HOME", *c.xdg_data_home);
        else
            unset("XDG_DATA_HOME");
        EXPECT_EQ(special_folder(SpecialFolder::app_data), c.expected);
        // The start menu and its programs folder are one and the same place here.
        EXPECT_EQ(special_folder(SpecialFolder::start_menu), c.expected + "/applications");
        EXPECT_EQ(special_folder(SpecialFolder::programs), c.expected + "/applications");
        // Folders with no place here stand under the data home, never at "/".
        EXPECT_EQ(special_folder(SpecialFolder::common_desktop), c.expected + "/norv/common_desktop");
        EXPECT_EQ(special_folder(SpecialFolder::common_start_menu), c.expected + "/norv/common_start_menu");
        EXPECT_EQ(special_folder(SpecialFolder::common_programs), c.expected + "/norv/common_programs");
        EXPECT_EQ(system_folder(), c.expected + "/norv/system");
        EXPECT_EQ(windows_folder(), c.expected + "/norv/windows");
    }
}

TEST_F(FoldersTest, WithoutHomeVariableTheAccountsHomeIsUsed)
{
    // SetUp has removed XDG_DATA_HOME, so the data folder depends on the home alone. Unset, empty
    // and relative values must all be passed over.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        if (home)
            set("HOME", home);
        else
            unset("HOME");
        const std::string data = special_folder(SpecialFolder::app_data);
        EXPECT_TRUE(data.starts_with("/")) << data;
        // This is what would come out if an empty home were simply joined with the rest of the
        // path.
        EXPECT_FALSE(data.starts_with("/.local")) << data;
        EXPECT_TRUE(data.ends_with("/.local/share")) << data;
        // The temporary home was set a moment ago, so finding it here would mean an old value had
        // been kept.
        EXPECT_EQ(data.find(home_), std::string::npos) << data;
    }
}

TEST_F(FoldersTest, DesktopComesFromUserDirsElseHomeDesktop)
{
    struct Case {
        const char* user_dirs; // nullptr: no file
        std::string expected;
    };
    // $HOME is replaced only when a slash or the end follows, so "$HOMEDesk" falls back to
    // Desktop, as a relative path does. Blanks around the name and the equals sign are accepted,
    // comments and other names are passed over, a backslash before a quote is dropped, and the
    // last of two assignments wins.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", home_ + "/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"/srv/Shared Desk/\"\n", "/srv/Shared Desk"},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", home_},
        {"# XDG_DESKTOP_DIR=\"$HOME/Commented\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "  XDG_DESKTOP_DIR = \"$HOME/Bureau\"\n",
         home_ + "/Bureau"},
        {"XDG_DESKTOP_DIR=\"$HOME/Old\"\nXDG_DESKTOP_DIR=\"$HOME/New\"\n", home_ + "/New"},
        {"XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"\n", home_ + "/My \"Desk\""},
        {"XDG_DESKTOP_DIR=\"Desk\"\n", home_ + "/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEDesk\"\n", home_ + "/Desktop"},
        {"XDG_DESKTOP_DIRECTORY=\"/elsewhere\"\n", home_ + "/Desktop"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home_ + "/Desktop"},
        {nullptr, home_ + "/Desktop"},
    };
    const std::string config = root_ + "/Config";
    set("XDG_CONFIG_HOME", config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user_dirs ? c.user_dirs : "(no file)");
        // Clears the file of the row before, so the row without a file really has none.
        fs::remove_all(config);
        if (c.user_dirs)
            write_file(config + "/user-dirs.dirs", c.user_dirs);
        EXPECT_EQ(special_folder(SpecialFolder::desktop), c.expected);
    }
}

TEST_F(FoldersTest, UserDirsAreReadFromHomeConfigWithoutXdgConfigHome)
{
    write_file(home_ + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Skrivebord\"\n");
    set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(special_folder(SpecialFolder::desktop), home_ + "/Skrivebord");
}

TEST_F(FoldersTest, CreateFolderMakesOneFolderAndAcceptsAnExistingOne)
{
    const std::string folder = root_ + "/New Folder";
    EXPECT_TRUE(create_folder(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    // An existing folder counts as success, while a file of that name does not.
    EXPECT_TRUE(create_folder(folder));

    const std::string file = root_ + "/file";
    write_file(file, "x");
    EXPECT_FALSE(create_folder(file));
    EXPECT_FALSE(create_folder(root_ + "/missing/child"));
    // Missing parents are neither created nor left behind half made.
    EXPECT_FALSE(fs::exists(root_ + "/missing"));
}

} // namespace
} // namespace norv::platform
