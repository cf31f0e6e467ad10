/*
 * Checks the crash handler: install() fixes the dump's name and makes its folder, a crash writes
 * the dump there and ends the process with a set status, and unload() forgets the name. Crashes
 * and the name length limit are tried in forked children, while the parent looks at the exit
 * status, the error output and the files left behind. The remaining tests install in the test
 * process itself and so must call unload(). XDG_DATA_HOME points into a temporary folder
 * throughout.
 */
#include "norv/core/crash.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "norv/core/data_folder.h"
#include "norv/core/scoped_variable.h"
#include "norv/core/temp_folder.h"

namespace norv::crash {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ScopedVariable;
using testing_support::TempFolder;

// The status with which the handler ends a process after a fatal signal.
constexpr int crash_status = 255;

// The names of a folder's files, sorted; none for a missing folder.
std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The test cannot know in which second install() read the clock, so it accepts a name for each
// second from first to last. Stamps are in UTC.
std::vector<std::string> dump_names(const char* kind, std::time_t first, std::time_t last)
{
    std::vector<std::string> names;
    for (std::time_t t = first; t <= last; ++t) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "-%y%m%d-%H%M%S.dmp", std::gmtime(&t));
        names.push_back(kind + std::string(stamp));
    }
    return names;
}

// The attribute keeps the undefined-behaviour sanitizer from reporting the null write before the
// real signal arrives.
[[gnu::no_sanitize("null")]] void write_through_null()
{
    // The pointer itself is volatile so that the compiler cannot see the null and drop the write;
    // the volatile target keeps the store.
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

// Each crash runs in a forked child ("fast" death tests), whose environment
// and handlers die with it. The data home's name has upper-case letters, as a
// real home folder may.
class CrashDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    // Called inside the death-test statement, so only the child's environment changes.
    void use_data_home() const { ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1); }

    TempFolder root_;
    // Built from root_, which must therefore be declared before it.
    const std::string data_home_ = root_ / "Data Home";
};

TEST_F(CrashDeathTest, MinidumpIsNamedFromTheInstallTimeInTheLowerCaseFolderItMakes)
{
    const std::time_t before = std::time(nullptr);
    EXPECT_EXIT(
        {
            use_data_home();
            ::setenv("NORV_MESSAGEBOX", "no", 1);
            install("Quobble");
            // The crash comes seconds later than the install.
            while (std::time(nullptr) < before + 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            write_through_null();
        },
        ::testing::ExitedWithCode(crash_status), "");

    // The folder is made as "quobble" although "Quobble" was installed, while the upper-case
    // letters of the data home stay as they are.
    EXPECT_EQ(files_in(data_home_), std::vector<std::string>{"quobble"});
    const std::vector<std::string> files = files_in(data_home_ + "/quobble");
    ASSERT_EQ(files.size(), 1u);
    // The crash comes no earlier than before + 2, so a name taken at crash time would not be in
    // this list.
    EXPECT_THAT(dump_names("minidump", before, before + 1), ::testing::Contains(files[0]));
    const std::string dump = root_.read("Data Home/quobble/" + files[0]);
    EXPECT_THAT(dump, HasSubstr("\nsignal: 11 SIGSEGV\n"));
    // At least one frame must follow the heading, ending in its address in brackets.
    EXPECT_THAT(dump, ::testing::ContainsRegex("\nbacktrace:\n[^\n]+\\[0x[0-9a-f]+\\]\n"));
}

TEST_F(CrashDeathTest, FullDumpOnlyWhenTheAnswerIsYes)
{
    const struct {
        const char* override_answer; // null: unset, and no display either
        bool full_dump;
    } cases[] = {{"yes", true}, {"no", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override_answer ? c.override_answer : "no display");
        // Clears the dumps of the previous row, so that the file count belongs to this one.
        fs::remove_all(data_home_);
        const std::time_t before = std::time(nullptr);
        EXPECT_EXIT(
            {
                use_data_home();
                if (c.override_answer != nullptr) {
                    ::setenv("NORV_MESSAGEBOX", c.override_answer, 1);
                } else {
                    ::unsetenv("NORV_MESSAGEBOX");
                    ::unsetenv("DISPLAY");
                    ::unsetenv("WAYLAND_DISPLAY");
                }
                install("quobble");
                write_through_null();
            },
            ::testing::ExitedWithCode(crash_status), "Fatal Error");
        const std::time_t after = std::time(nullptr);

        const std::vector<std::string> files = files_in(data_home_ + "/quobble");
        ASSERT_EQ(files.size(), c.full_dump ? 2u : 1u);
        // The names are sorted and "fulldump" comes before "minidump", so the minidump is last
        // whether there are one or two files.
        EXPECT_THAT(dump_names("minidump", before, after), ::testing::Contains(files.back()));
        if (c.full_dump) {
            // One stamp for both.
            EXPECT_EQ(files[0], "fulldump" + files[1].substr(std::string("minidump").size()));
            EXPECT_THAT(root_.read("Data Home/quobble/" + files[0]), HasSubstr("\nmemory:\nregion "));
        }
    }
}

// 259 characters fit the original's name buffers; "é" is one character in
// two bytes.
TEST_F(CrashDeathTest, NameOverTheCharacterLimitInstallsNothing)
{
    const std::size_t folder_length = 100;
    // data home + "/" + folder + "/" + "minidump-YYMMDD-HHMMSS.dmp" is 259 long
    // with that folder.
    const std::size_t home_length = 259 - folder_length - 28;
    // The temporary folder's path varies in length; it must leave room for a slash and at least
    // one "d", or the subtraction below would wrap around.
    ASSERT_LT(data_home_.size() + 1, home_length);
    const std::string home = data_home_ + "/" + std::string(home_length - data_home_.size() - 1, 'd');
    // With 100 characters the full name is exactly 259 long and is accepted; with 101 it is 260
    // and is refused. A count in bytes would refuse both, as each "é" takes two.
    for (const std::size_t length : {folder_length, folder_length + 1}) {
        SCOPED_TRACE(length);
        fs::remove_all(data_home_);
        std::string folder;
        for (std::size_t i = 0; i < length; ++i)
            folder += "é";
        const int installed = 3;
        const int not_installed = 4;
        EXPECT_EXIT(
            {
                ::setenv("XDG_DATA_HOME", home.c_str(), 1);
                install(String(folder.c_str()));
                std::_Exit(get_minidump_name().empty() ? not_installed : installed);
            },
            ::testing::ExitedWithCode(length == folder_length ? installed : not_installed), "");
        // install() makes the folder at once, without waiting for a crash, and a refused name must
        // leave no folder behind.
        EXPECT_EQ(fs::exists(home + "/" + folder), length == folder_length);
    }
}

TEST(Crash, UnloadForgetsTheInstalledName)
{
    const TempFolder root;
    const ScopedVariable data_home("XDG_DATA_HOME", root.path().c_str());
    install("Quobble");
    // Has to be taken before unload(), after which the name is empty.
    const String name = get_minidump_name();
    unload();

    EXPECT_THAT(std::string(name.begin(), name.end()), ::testing::StartsWith(root.path() + "/quobble/minidump-"));
    EXPECT_TRUE(get_minidump_name().empty());
}

// A program that names its data folder keeps its dumps there, and no folder
// named after the application is made.
TEST(Crash, DumpsGoToTheDataFolderTheProgramNames)
{
    const TempFolder root;
    const ScopedVariable data_home("XDG_DATA_HOME", root.path().c_str());
    // The data folder is a setting for the whole process. The destructor puts it back to empty
    // even if the test leaves early, so later tests do not inherit it.
    struct DataFolder {
        DataFolder() { set_data_folder("Tervane/Quobble"); }
        ~DataFolder() { set_data_folder(String()); }
    } const data_folder;
    install("Quobble");
    const String name = get_minidump_name();
    unload();

    EXPECT_THAT(std::string(name.begin(), name.end()),
                ::testing::StartsWith(root.path() + "/tervane/quobble/minidump-"));
    // One entry at the top proves that no "quobble" folder was made beside the named one.
    EXPECT_EQ(files_in(root.path()), std::vector<std::string>{"tervane"});
}

} // namespace
} // namespace norv::crash
