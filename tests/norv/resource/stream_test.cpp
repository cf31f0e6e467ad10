/*
 * Holds the in-memory and the file-backed resource to the same rules for reading, skipping and
 * positioning. StreamTest runs once per entry of kinds and gets its stream from that entry's make
 * function, so a new kind of resource needs only another entry. A separate test covers a file that
 * does not exist, which has no in-memory counterpart.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/temp_folder.h"
#include "norv/resource/file_resource.h"
#include "norv/resource/memory_resource.h"

namespace norv::resource {
namespace {

struct StreamKind {
    const char* name;
    std::function<std::unique_ptr<Resource>(const testing_support::TempFolder&, const std::string& bytes)> make;
};

const StreamKind kinds[] = {
    {"memory",
     [](const testing_support::TempFolder&, const std::string& bytes) -> std::unique_ptr<Resource> {
         return std::make_unique<MemoryResource>(std::vector<char>(bytes.begin(), bytes.end()));
     }},
    {"file",
     [](const testing_support::TempFolder& folder, const std::string& bytes) -> std::unique_ptr<Resource> {
         // The file name is fixed, so a second call in one test would write over the file behind
         // the first stream.
         folder.write("stream.bin", bytes);
         return std::make_unique<FileResource>(FilesystemString((folder / "stream.bin").c_str(), false));
     }},
};

class StreamTest : public testing::TestWithParam<StreamKind> {
protected:
    std::unique_ptr<Resource> make(const std::string& bytes) { return GetParam().make(folder, bytes); }

    testing_support::TempFolder folder;
};

// A negative count reads nothing and leaves the position alone, since the next read still gets all
// four bytes. A count beyond the end is cut to what is left.
TEST_P(StreamTest, ReadsStopAtTheEnd)
{
    const auto stream = make("abcd");
    ASSERT_TRUE(stream->is_valid());
    EXPECT_EQ(stream->get_size(), 4);
    char bytes[10] = {};
    EXPECT_EQ(stream->read(bytes, -1), 0);
    EXPECT_EQ(stream->read(bytes, 10), 4);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(stream->read(bytes, 10), 0);
    EXPECT_EQ(stream->get_position(), 4);
}

TEST_P(StreamTest, MovesStayWithinTheStream)
{
    const auto stream = make("abcd");
    // Skips return the distance really moved, with its sign: from 1, skip(10) gives 3 and skip(-5)
    // gives -1. set_position has no result to check, so those rows return 0 through the comma
    // operator.
    const struct {
        const char* what;
        int start;
        std::function<int(Resource&)> move;
        int moved;
        int position;
    } cases[] = {
        {"skip forward", 1, [](Resource& s) { return s.skip(2); }, 2, 3},
        {"skip past the end", 1, [](Resource& s) { return s.skip(10); }, 3, 4},
        {"skip at the end", 4, [](Resource& s) { return s.skip(1); }, 0, 4},
        {"skip back", 3, [](Resource& s) { return s.skip(-2); }, -2, 1},
        {"skip back before the start", 1, [](Resource& s) { return s.skip(-5); }, -1, 0},
        {"position past the end", 0, [](Resource& s) { return (s.set_position(10), 0); }, 0, 4},
        {"position before the start", 2, [](Resource& s) { return (s.set_position(-3), 0); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One stream serves all rows, so each sets its own start and also shows that a stream at
        // its end can be moved back.
        stream->set_position(c.start);
        EXPECT_EQ(c.move(*stream), c.moved);
        EXPECT_EQ(stream->get_position(), c.position);
        char byte = '-';
        EXPECT_EQ(stream->read(&byte, 1), c.position < 4 ? 1 : 0);
        // Position 4 picks the dash, the value byte had before the read, so a read at the end must
        // leave the buffer untouched.
        EXPECT_EQ(byte, "abcd-"[c.position]);
    }
}

// The kind becomes the last part of the test's name, which limits it to letters, digits and
// underscores and requires it to be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamTest, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<StreamKind>& info) { return std::string(info.param.name); });

// The constructor does not throw for a missing file, so a caller has to ask is_valid.
TEST(FileResource, AMissingFileIsNotValid)
{
    testing_support::TempFolder folder;
    FileResource stream(FilesystemString((folder / "missing").c_str(), false));
    EXPECT_FALSE(stream.is_valid());
    EXPECT_EQ(stream.get_size(), 0);
}

} // namespace
} // namespace norv::resource
