/*
 * Runs the file helpers against real files in a temporary folder that each test gets for itself
 * and loses afterwards. Tests prepare the folder with the standard library, call one helper and
 * check the result with the standard library again, so a helper is not used to prove itself.
 * Failures are expected as plain results: an empty optional, false or -1.
 */
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "norv-files-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // pattern holds the real name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string path(const std::string& name) const { return root_ + "/" + name; }
    // The temporary stream is closed at the end of the statement, so the text is on disk when the
    // method returns.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root_;
};

// Marks folders with a trailing slash so that one list of strings checks names, order and kind
// together.
std::vector<std::string> describe(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> lines;
    for (const FolderEntry& entry : entries)
        lines.push_back(entry.name + (entry.is_folder ? "/" : ""));
    return lines;
}

TEST_F(FilesTest, ListsFilesAndFoldersSortedWithoutDotEntries)
{
    write("b.xml", "b");
    write("a.txt", "a");
    fs::create_directory(path("sub"));
    write("sub/inner.xml", "i");
    fs::create_directory_symlink(path("sub"), path("link"));
    fs::create_symlink(path("missing"), path("dangling"));

    const auto all = list_folder(root_, "*");
    ASSERT_TRUE(all.has_value());
    // Links are judged by their target: link counts as a folder, while dangling is still listed,
    // as a file. The listing does not descend, so inner.xml is absent.
    EXPECT_EQ(describe(*all), (std::vector<std::string>{"a.txt", "b.xml", "dangling", "link/", "sub/"}));

    const auto xml = list_folder(root_, "*.xml");
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(describe(*xml), (std::vector<std::string>{"b.xml"}));
}

TEST_F(FilesTest, AFolderThatCannotBeReadGivesNothing)
{
    write("plain", "x");
    // No value means the folder could not be read, which differs from a readable folder with no
    // matches.
    EXPECT_FALSE(list_folder(path("none"), "*").has_value());
    EXPECT_FALSE(list_folder(path("plain"), "*").has_value());
}

TEST_F(FilesTest, RenameReplacesTheDestinationAndRemoveDeletes)
{
    write("new", "fresh");
    write("old", "stale");
    EXPECT_TRUE(rename_file(path("new"), path("old")));
    EXPECT_EQ(read("old"), "fresh");
    EXPECT_FALSE(fs::exists(path("new")));
    EXPECT_FALSE(rename_file(path("new"), path("old")));

    EXPECT_TRUE(remove_file(path("old")));
    EXPECT_FALSE(fs::exists(path("old")));
    EXPECT_FALSE(remove_file(path("old")));
}

TEST_F(FilesTest, IsFolderTellsFoldersFromFiles)
{
    write("plain", "x");
    EXPECT_TRUE(is_folder(root_));
    EXPECT_FALSE(is_folder(path("plain")));
    EXPECT_FALSE(is_folder(path("none")));
}

TEST_F(FilesTest, PositionsReachBeyondFourGigabytesAndSizeKeepsThePosition)
{
    // 5 * 2^30 is 5368709120, more than 32 bits can hold. Only one byte is written there, so the
    // gap before it need not take up disk space on file systems with sparse files.
    constexpr long long far = 5LL << 30;
    std::FILE* file = std::fopen(path("sparse").c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_position(file), 0);
    ASSERT_TRUE(set_file_position(file, far));
    EXPECT_EQ(file_position(file), far);
    ASSERT_EQ(std::fputc('x', file), 'x');
    ASSERT_TRUE(set_file_position(file, 7));
    EXPECT_EQ(file_size(file), far + 1);
    EXPECT_EQ(file_position(file), 7) << "the size keeps the position";
    // A refused move must leave the position where it was, at 7.
    EXPECT_FALSE(set_file_position(file, -1));
    EXPECT_EQ(file_position(file), 7);
    std::fclose(file);
}

TEST_F(FilesTest, AStreamThatCannotMoveHasNoPositionOrSize)
{
    // A pipe cannot seek, whatever the command behind it does.
    std::FILE* pipe = popen("true", "r");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(file_position(pipe), -1);
    EXPECT_FALSE(set_file_position(pipe, 0));
    EXPECT_EQ(file_size(pipe), -1);
    pclose(pipe);
}

} // namespace
} // namespace norv::platform
