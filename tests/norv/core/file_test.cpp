/*
 * Reads, appends and saves through File and FileOutputStream on real files in a temporary folder.
 * A save is written to a neighbour with .tmp at the end of its name, which takes the old file's
 * place on a successful close, so the tests look at both names. A failed save must leave the old
 * file as it was, remove what it wrote and log a message, which the tests read by capturing
 * standard output. A stream destroyed in the normal way saves too, while one destroyed by an
 * exception does not.
 */
#include "norv/core/file.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "norv/core/file_output_stream.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/temp_folder.h"

namespace norv {
namespace {

class FileTest : public testing::Test {
protected:
    // The temporary folder's name keeps its case.
    FilesystemString path(const std::string& name) const { return FilesystemString((folder / name).c_str(), false); }

    // Makes room for the whole size, then cuts the text to the count read() answers, so a short
    // read leaves no zero bytes at the end. It reads from the current position, so it needs a
    // freshly opened file to get everything.
    std::string read_all(File& file)
    {
        std::string bytes(static_cast<std::size_t>(file.get_size()), '\0');
        bytes.resize(static_cast<std::size_t>(file.read(bytes.data(), static_cast<int>(bytes.size()))));
        return bytes;
    }

    testing_support::TempFolder folder;
};

TEST_F(FileTest, WriteModeMakesTheMissingFoldersAndAnEmptyFile)
{
    File file(path("x/y/z.dat"), File::write_mode);
    ASSERT_TRUE(file.is_open());
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "x/y"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "x/y/z.dat"));
    EXPECT_EQ(std::filesystem::file_size(folder / "x/y/z.dat"), 0u);
}

TEST_F(FileTest, ReadModeMovesWithinTheFile)
{
    folder.write("digits", "0123456789");
    File file(path("digits"), File::read_mode);
    ASSERT_TRUE(file.is_open());
    char bytes[16] = {};

    EXPECT_EQ(file.read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    EXPECT_EQ(file.get_size(), 10);
    EXPECT_EQ(file.get_position(), 4) << "get_size keeps the position";

    // From position 4 the moves lead to 7 and then to 2. A move of -10 from there can go back just
    // 2, and the answer is the distance really moved.
    EXPECT_EQ(file.skip(3), 3);
    EXPECT_EQ(file.skip(-5), -5);
    EXPECT_EQ(file.get_position(), 2);
    EXPECT_EQ(file.skip(-10), -2) << "a move back stops at the first byte";
    EXPECT_EQ(file.get_position(), 0);

    // Bytes 8 and 9 are all that remain, so a read of 10 answers 2 and the next one answers 0.
    file.set_position(8);
    EXPECT_EQ(file.read(bytes, 10), 2);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_EQ(file.read(bytes, 10), 0);
}

TEST_F(FileTest, AppendModeMakesAMissingFileAndWritesAtTheEndOfAnOldOne)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "existing file" : "missing file");
        const std::string name = existed ? "old.log" : "new.log";
        if (existed)
            folder.write(name, "first ");
        {
            // The inner block destroys the file first, so its bytes are on disk when the folder is
            // read below.
            File file(path(name), File::append_mode);
            ASSERT_TRUE(file.is_open());
            EXPECT_EQ(file.write("second", 6), 6);
        }
        EXPECT_EQ(folder.read(name), existed ? "first second" : "second");
    }
}

TEST_F(FileTest, AFileThatCannotBeReadIsClosedAndAnswersZero)
{
    std::filesystem::create_directory(folder / "a folder");
    // Opening these the plain way waits for a writer, or reads without end.
    ASSERT_EQ(mkfifo((folder / "a pipe").c_str(), 0600), 0);
    // The link leads to a character device, so the refusal expected below is about the target and
    // not about the link.
    std::filesystem::create_symlink("/dev/zero", folder / "a device");
    std::filesystem::create_symlink("missing", folder / "a link to nothing");
    const struct {
        const char* name;
        const char* failure;
    } cases[] = {
        {"missing", "No such file or directory"},
        {"a folder", "not a regular file"},
        {"a pipe", "not a regular file"},
        {"a device", "not a regular file"},
        {"a link to nothing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file(path(c.name), File::read_mode);
        char byte = 0;
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(std::string(file.get_failure().begin(), file.get_failure().end()), c.failure);
        EXPECT_EQ(file.read(&byte, 1), 0);
        EXPECT_EQ(file.write(&byte, 1), 0);
        EXPECT_EQ(file.skip(1), 0);
        EXPECT_EQ(file.get_size(), 0);
        EXPECT_EQ(file.get_position(), 0);
    }
}

TEST_F(FileTest, ALinkIsReadAndSavedThroughAndOneLeadingNowhereIsNotSaved)
{
    // A failed close() reports through the log, and logs::log() throws until a creator has run.
    const logs::Creator log("");
    folder.write("elsewhere/real.dat", "old bytes");
    std::filesystem::create_symlink(folder / "elsewhere/real.dat", folder / "save.dat");
    {
        File file(path("save.dat"), File::read_mode);
        EXPECT_EQ(read_all(file), "old bytes");
    }
    {
        File file(path("save.dat"), File::write_mode);
        file.write("new", 3);
        EXPECT_TRUE(file.close());
    }
    // The bytes went to the link's target. Replacing save.dat itself would have turned the link
    // into a plain file and left real.dat with its old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "save.dat"));
    EXPECT_EQ(folder.read("elsewhere/real.dat"), "new");
    EXPECT_FALSE(folder.exists("save.dat.tmp"));
    EXPECT_FALSE(folder.exists("elsewhere/real.dat.tmp"));

    std::filesystem::create_symlink(folder / "elsewhere/gone.dat", folder / "lost.dat");
    File file(path("lost.dat"), File::write_mode);
    file.write("new", 3);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file.close());
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("could not save " + folder / "lost.dat" + " (a link to no regular file)"), std::string::npos)
        << logged;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "lost.dat"));
    EXPECT_FALSE(folder.exists("elsewhere/gone.dat"));
    EXPECT_FALSE(folder.exists("lost.dat.tmp"));
}

TEST_F(FileTest, ASaveReplacesTheOldFileOnlyWhenClosed)
{
    folder.write("save.dat", "old bytes");
    File file(path("save.dat"), File::write_mode);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.write("new", 3), 3);
    // Without the flush the new bytes could still sit in a buffer, and save.dat.tmp would not show
    // them yet.
    ASSERT_TRUE(file.flush());

    EXPECT_EQ(folder.read("save.dat"), "old bytes") << "a crash now would keep the old file";
    EXPECT_EQ(folder.read("save.dat.tmp"), "new");

    EXPECT_TRUE(file.close());
    EXPECT_EQ(folder.read("save.dat"), "new");
    EXPECT_FALSE(folder.exists("save.dat.tmp"));
}

// Breaks a save between writing and closing in two ways: the temporary file is gone, so nothing is
// left to put in place, or a folder with a file in it stands at the target, which a file cannot
// replace. Each case brings its own check of what must survive.
TEST_F(FileTest, AFailedSaveLeavesTheOldFileRemovesTheTemporaryOneAndIsLogged)
{
    const logs::Creator log("");
    const struct {
        const char* what;
        std::function<void()> break_save;
        std::function<void()> check_old;
    } cases[] = {
        {"the written file vanished",
         [this] { std::filesystem::remove(folder / "save.dat.tmp"); },
         [this] { EXPECT_EQ(folder.read("save.dat"), "old bytes"); }},
        {"the place is taken by a folder",
         [this] {
             // The old file has to go first, since a folder cannot be made under a name that a
             // file holds.
             std::filesystem::remove(folder / "save.dat");
             folder.write("save.dat/inside", "kept");
         },
         [this] { EXPECT_EQ(folder.read("save.dat/inside"), "kept"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears a file or a folder of that name, whichever is there, so each case starts from the
        // same old file.
        std::filesystem::remove_all(folder / "save.dat");
        folder.write("save.dat", "old bytes");
        File file(path("save.dat"), File::write_mode);
        ASSERT_TRUE(file.is_open());
        file.write("new", 3);
        c.break_save();

        testing::internal::CaptureStdout();
        EXPECT_FALSE(file.close());
        const std::string logged = testing::internal::GetCapturedStdout();

        c.check_old();
        EXPECT_FALSE(folder.exists("save.dat.tmp"));
        EXPECT_NE(logged.find("could not save " + folder / "save.dat"), std::string::npos) << logged;
    }
}

// A disk that fills up halfway through a save: writes to files fail beyond
// the limit, for as long as the object lives.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write goes beyond the limit. Ignoring it makes
    // the write fail with an error instead, as on a full disk.
    explicit FileSizeLimit(rlim_t bytes) : old_handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // The hard limit stays as it was, so the destructor can raise the soft one again without
        // special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so no write can raise the signal under the old
        // handler while the small limit still holds.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would put the old limit and handler back as soon as the first of the two objects
    // died.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

TEST_F(FileTest, ASaveThatRunsOutOfRoomLeavesTheOldFileWhole)
{
    const logs::Creator log("");
    folder.write("save.dat", "old bytes");
    const std::string bytes(64 * 1024, 'x');
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "destroyed");
        testing::internal::CaptureStdout();
        {
            // Declared before the file and so destroyed after it: in the second case the file's
            // destructor still works under the limit.
            const FileSizeLimit limit(1024);
            File file(path("save.dat"), File::write_mode);
            ASSERT_TRUE(file.is_open());
            // 65536 bytes are offered against a limit of 1024, so the answer must be less than
            // what was given.
            EXPECT_LT(file.write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
            if (closed) {
                EXPECT_FALSE(file.close());
            }
        }
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_NE(logged.find("could not save " + folder / "save.dat"), std::string::npos) << logged;
        EXPECT_EQ(folder.read("save.dat"), "old bytes");
        EXPECT_FALSE(folder.exists("save.dat.tmp"));
    }
}

TEST_F(FileTest, ASaveThatCannotOpenAnswersFalseAndIsLogged)
{
    const logs::Creator log("");
    folder.write("plain", "a file, not a folder");
    // 0xd800 is the first half of a surrogate pair with no second half after it, so the text is
    // not valid UTF-16. The message expected for it is the same as for an empty path.
    const std::u16string unpaired = std::u16string(u"save") + char16_t(0xd800);
    const struct {
        const char* what;
        FilesystemString path;
        std::string logged;
    } cases[] = {
        {"a folder in the way", path("save.dat"), folder / "save.dat"},
        // Stands for any refused open, also for tests run with every permission.
        {"a path below a file", path("plain/save.dat"), folder / "plain/save.dat"},
        {"an unpaired surrogate", FilesystemString(WString(unpaired.data(), unpaired.data() + unpaired.size()), false),
         "a file without a name"},
        {"an empty path", FilesystemString("", false), "a file without a name"},
    };
    // A path that names nothing must not write ".tmp" into the working folder.
    const std::filesystem::path working = std::filesystem::current_path();
    // Relative names now resolve inside the temporary folder, so a stray .tmp file would land
    // there and be found by the last check.
    std::filesystem::current_path(folder.path());
    folder.write("save.dat", "old bytes");
    // A folder at the temporary name keeps the save from opening its file there, although save.dat
    // itself is an ordinary file.
    std::filesystem::create_directory(folder / "save.dat.tmp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileOutputStream stream(c.path);
        EXPECT_FALSE(stream.is_open());
        const char byte = 'x';
        EXPECT_EQ(stream.write(&byte, &byte + 1), 0);

        testing::internal::CaptureStdout();
        // A stream that never opened still reports the lost save here, so a caller that checks
        // just close() learns of it.
        EXPECT_FALSE(stream.close());
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_NE(logged.find("could not save " + c.logged), std::string::npos) << logged;
    }
    // The working folder belongs to the whole process, so later tests would otherwise start inside
    // this test's temporary folder.
    std::filesystem::current_path(working);
    EXPECT_EQ(folder.read("save.dat"), "old bytes");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "save.dat.tmp"));
    EXPECT_EQ(folder.read("plain"), "a file, not a folder");
    EXPECT_FALSE(folder.exists(".tmp"));
}

// The XML writer, for one, throws halfway through a document it refuses.
TEST_F(FileTest, ASaveStoppedByAnExceptionLeavesTheOldFileByteForByte)
{
    const char raw[] = "<Profile Name=\"Old\">\0\xff</Profile>";
    // The length is given because the text has a zero byte inside; taking 1 from sizeof drops just
    // the closing zero.
    const std::string old_bytes(raw, sizeof raw - 1);
    for (const bool closed_first : {false, true}) {
        SCOPED_TRACE(closed_first ? "closed before the exception" : "unwound before closing");
        folder.write("profile.dat", old_bytes);
        try {
            FileOutputStream stream(path("profile.dat"));
            ASSERT_TRUE(stream.is_open());
            const std::string half = "<Profile Name=\"";
            stream.write(half.data(), half.data() + half.size());
            if (closed_first) {
                EXPECT_TRUE(stream.close());
            }
            // Leaving the block this way runs the stream's destructor, which must drop the
            // half-written document. If close() has already run, the save is done and the half
            // document stays.
            throw Gluck("norv::xml::StreamWriter::write", "refused");
        } catch (const Gluck&) {
        }
        EXPECT_EQ(folder.read("profile.dat"), closed_first ? "<Profile Name=\"" : old_bytes);
        EXPECT_FALSE(folder.exists("profile.dat.tmp"));
    }
}

TEST_F(FileTest, RemoveAnswersWhetherAFileWentAway)
{
    folder.write("doomed", "x");
    EXPECT_TRUE(File::remove(path("doomed")));
    EXPECT_FALSE(folder.exists("doomed"));
    EXPECT_FALSE(File::remove(path("doomed")));
}

TEST_F(FileTest, AnOutputStreamPutsItsFileInPlaceWhenDestroyed)
{
    folder.write("settings.dat", "old");
    {
        FileOutputStream stream(path("settings.dat"));
        ASSERT_TRUE(stream.is_open());
        const std::string text = "<Settings Volume=\"0.5\"/>";
        EXPECT_EQ(stream.write(text.data(), text.data() + text.size()), static_cast<int>(text.size()));
        stream.flush();
        // A flush does not replace the old file; that waits for the destructor at the end of this
        // block.
        EXPECT_EQ(folder.read("settings.dat"), "old");
    }
    EXPECT_EQ(folder.read("settings.dat"), "<Settings Volume=\"0.5\"/>");
    EXPECT_FALSE(folder.exists("settings.dat.tmp"));
}

} // namespace
} // namespace norv
