/*
 * Checks ZipSource against zip archives written to a temporary folder. Most tests build an
 * archive, some then damage or restate its bytes, and each opens entries by name and compares the
 * content, the failure or the log with what is expected. Two outcomes are kept apart: a null
 * stream when the entry is not there or the archive as a whole cannot be read, and a thrown
 * GluckBadResource when a listed entry cannot be read whole. Several tests also measure the
 * largest single allocation during an open, which shows whether a size is checked before a buffer
 * is made for it.
 */
#include "norv/resource/zip_source.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/racing_threads.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/archive.h"
#include "norv/resource/stream_text.h"
#include "largest_allocation.h"

namespace norv::resource {
namespace {

using testing_support::ArchiveEntry;
using testing_support::largest_allocation_during;
using testing_support::read_whole;
using testing_support::text;
using testing_support::words;

// GoogleTest makes a new fixture for each test, so every test has its own folder and archive names
// such as data.pak can be reused.
class ZipSourceTest : public testing::Test {
protected:
    // The flag is false so that the path keeps its case: lower-casing it, as is done for entry
    // names, could miss the file on a case-sensitive file system.
    FilesystemString path(const std::string& name) const { return FilesystemString((folder / name).c_str(), false); }

    // The archive is written in full before the source is constructed on its path.
    std::unique_ptr<ZipSource> make(const std::string& name, const std::vector<ArchiveEntry>& entries)
    {
        testing_support::make_archive(folder / name, entries);
        return std::make_unique<ZipSource>(path(name));
    }

    // As a fixture member it outlives the sources, which are locals of the test bodies, so the
    // archive stays on disk while a source may still use it.
    testing_support::TempFolder folder;
};

TEST_F(ZipSourceTest, EveryKindOfEntryReadsBackByteForByte)
{
    // The last field picks deflate (true) or plain storage (false). Both ways are tried with empty
    // content too. The binary entry gives its length, 10, because its first byte is a NUL at which
    // a C string would end: four escaped bytes and the six of " bytes".
    const std::vector<ArchiveEntry> entries = {
        {"stored.txt", words(1000, 1), false},
        {"deflated.xml", words(50'000, 2), true},
        {"data/", "", true},
        {"data/levels/night/level1.xml", words(3000, 3), true},
        {"empty_stored.txt", "", false},
        {"empty_deflated.txt", "", true},
        {"binary.bin", std::string("\0\x01\xff\x80 bytes", 10), false},
        {"big.bin", words(6'000'000, 4), true},
    };
    const auto source = make("data.pak", entries);
    for (const ArchiveEntry& entry : entries) {
        // A name ending in a slash is a folder's own record, with no content to compare.
        if (entry.name.ends_with('/'))
            continue;
        SCOPED_TRACE(entry.name);
        const auto stream = source->open(FilesystemString(entry.name.c_str(), true));
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->is_valid());
        EXPECT_EQ(stream->get_size(), static_cast<int>(entry.bytes.size()));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both contents, which run to
        // megabytes for big.bin.
        EXPECT_TRUE(read_whole(stream) == entry.bytes);
    }
}

TEST_F(ZipSourceTest, ReadsAnArchiveMadeByTheZipCommand)
{
    // The shell's lookup returns zero only when it finds the command, so machines without zip skip
    // the test rather than fail it.
    if (std::system("command -v zip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the zip command is not installed";
    const std::vector<std::string> names = {"strings.xml", "data/scene.xml", "data/models/ball.mdl", "data/empty"};
    // The index sets both size and seed: the first three files ask for 100, 20,100 and 40,100
    // bytes of differing text, and the fourth is empty.
    for (std::size_t i = 0; i < names.size(); ++i)
        folder.write("content/" + names[i], i == 3 ? "" : words(20'000 * i + 100, static_cast<std::uint32_t>(i)));
    // Zipping from inside the content folder makes the entry names relative to it, so they equal
    // the strings in names. The && stops zip from packing some other folder if cd fails, and the
    // quotes let the paths hold spaces.
    const std::string command = "cd '" + (folder / "content") + "' && zip -q -r '" + (folder / "data.pak") + "' .";
    ASSERT_EQ(std::system(command.c_str()), 0);

    ZipSource source(path("data.pak"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A null stream reads as "<null>", so even the empty file cannot pass by being absent.
        EXPECT_TRUE(read_whole(source.open(FilesystemString(name.c_str(), true))) == folder.read("content/" + name));
    }
}

TEST_F(ZipSourceTest, LeadingSlashesAreDroppedAndTheLookupIsExact)
{
    const auto source = make("data.pak", {{"data/x.xml", "<x/>", true}});
    for (const char* name : {"data/x.xml", "/data/x.xml", "//data/x.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_whole(source->open(FilesystemString(name, true))), "<x/>");
    }
    // These names are passed without lower-casing, so "Data/X.xml" reaches the lookup as written
    // and must miss. The others are a sibling that does not exist, the tail of the stored name and
    // its folder alone.
    for (const char* name : {"Data/X.xml", "data/y.xml", "x.xml", "data"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(source->open(FilesystemString(name, false)), nullptr);
    }
}

TEST_F(ZipSourceTest, AMissingArchiveHoldsNothing)
{
    // Construction must succeed without a file; the absence shows only as a null stream from open.
    ZipSource source(path("missing.pak"));
    EXPECT_EQ(source.open(FilesystemString("data/x.xml", true)), nullptr);
}

// Runs the call and checks where it failed, the resource named and how the description starts. The
// description must also be longer than that start, so some reason has to follow without its
// wording being fixed here. A call that does not throw records a failure and returns, so the
// caller's loop goes on to its next case.
template <class Call>
void expect_bad_resource(Call&& call, const std::string& where, const std::string& resource,
                         const std::string& what_starts)
{
    try {
        call();
        ADD_FAILURE() << "no norv::GluckBadResource was thrown";
    } catch (const GluckBadResource& failure) {
        EXPECT_EQ(text(failure.get_where()), where);
        EXPECT_EQ(text(failure.get_resource().get_text()), resource);
        EXPECT_TRUE(text(failure.get_what()).starts_with(what_starts)) << text(failure.get_what());
        EXPECT_GT(failure.get_what().size(), what_starts.size()) << "the reason follows";
    }
}

// Opening the entry fails with exactly this description, naming the entry.
void expect_refused(ZipSource& source, const char* entry, const std::string& what)
{
    try {
        source.open(FilesystemString(entry, true));
        ADD_FAILURE() << "the entry was read";
    } catch (const GluckBadResource& failure) {
        EXPECT_EQ(text(failure.get_what()), what);
        // The name was lower-cased on its way into open but is compared here as given, so callers
        // must pass it in lower case.
        EXPECT_EQ(text(failure.get_resource().get_text()), entry);
    }
}

// A label for the failure trace and an edit made in place on a copy of a good archive.
struct Damage {
    const char* what;
    std::function<void(std::string& archive)> apply;
};

// An update cut short must not stop the game while the folder after the
// archive holds every file: the archive holds nothing and says why, once.
TEST_F(ZipSourceTest, AnArchiveThatCannotBeReadHoldsNothingAndSaysWhyOnce)
{
    const logs::Creator log("test");
    testing_support::make_archive(folder / "good.pak", {{"a.txt", words(5000, 1), true}, {"b.txt", "b", false}});
    const std::string good = folder.read("good.pak");
    // A zip ends with its directory and end record, so losing the tail, be it half the file or ten
    // bytes, takes away what a reader needs first. The last case writes 7 over the unpacked size,
    // at offset 24 of the directory record of b.txt, while the entry's own header still says 1.
    // One such disagreement makes the whole archive unreadable, a.txt included.
    const Damage cases[] = {
        {"cut in half", [](std::string& a) { a.resize(a.size() / 2); }},
        {"end record cut short", [](std::string& a) { a.resize(a.size() - 10); }},
        {"garbage", [](std::string& a) { a = words(4000, 9); }},
        {"empty", [](std::string& a) { a.clear(); }},
        {"directory disagrees with the entry's header",
         [](std::string& a) { testing_support::write32(a, testing_support::directory_record(a, "b.txt") + 24, 7); }},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        // Each case starts from the good bytes, so damage does not add up.
        std::string bytes = good;
        damage.apply(bytes);
        folder.write("bad.pak", bytes);
        testing::internal::CaptureStdout();
        {
            // The inner block destroys the source before the output is collected, so construction,
            // both opens and destruction share the single log line allowed below.
            ZipSource source(path("bad.pak"));
            EXPECT_EQ(source.open(FilesystemString("a.txt", true)), nullptr);
            EXPECT_EQ(source.open(FilesystemString("b.txt", true)), nullptr);
        }
        const std::string logged = testing::internal::GetCapturedStdout();
        const std::string start = "Could not open the archive " + (folder / "bad.pak") + ": ";
        EXPECT_TRUE(logged.starts_with(start)) << logged;
        EXPECT_GT(logged.find(';'), start.size()) << "the reason follows: " << logged;
        // Two opens were tried, yet only one line may appear: the reason is given once per source
        // and not once per open.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_TRUE(logged.ends_with("\n")) << logged;
    }
}

TEST_F(ZipSourceTest, AFolderInPlaceOfTheArchiveHoldsNothing)
{
    const logs::Creator log("test");
    std::filesystem::create_directory(folder / "data.pak");
    testing::internal::CaptureStdout();
    // Capturing starts before construction, so the message is caught whether the constructor or
    // open writes it.
    ZipSource source(path("data.pak"));
    EXPECT_EQ(source.open(FilesystemString("data.pak", true)), nullptr);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(logged.starts_with("Could not open the archive " + (folder / "data.pak") + ": ")) << logged;
}

TEST_F(ZipSourceTest, AnEntryThatCannotBeReadWholeThrowsFromOpen)
{
    using namespace testing_support;
    make_archive(folder / "good.pak", {{"stored.txt", words(1000, 1), false},
                                       {"data/deflated.xml", words(100'000, 2), true},
                                       {"intact.txt", "intact", false}});
    const std::string good = folder.read("good.pak");
    // Each case damages one entry, while intact.txt is left alone. state_sizes takes the
    // compressed size first and the unpacked size second, so the deflated cases that use it keep
    // the real compressed size and change only what the entry claims to unpack to.
    const struct {
        Damage damage;
        const char* entry;
    } cases[] = {
        {{"deflated bytes overwritten",
          [](std::string& a) { a.replace(entry_data(a, "data/deflated.xml") + 2000, 50, words(50, 7)); }},
         "data/deflated.xml"},
        {{"stored byte changed", [](std::string& a) { a[entry_data(a, "stored.txt") + 100] ^= 1; }}, "stored.txt"},
        {{"stored entry shorter than its directory says",
          [](std::string& a) { state_sizes(a, "stored.txt", 5000, 5000); }},
         "stored.txt"},
        {{"deflated entry shorter than its directory says",
          [](std::string& a) {
              // The data runs out 1000 bytes before the stated size is filled.
              state_sizes(a, "data/deflated.xml", stated_compressed_size(a, "data/deflated.xml"),
                          stated_size(a, "data/deflated.xml") + 1000);
          }},
         "data/deflated.xml"},
        {{"deflated entry longer than its directory says",
          [](std::string& a) {
              // The stated size is filled while 1000 bytes are still to come, so a reader that
              // stopped there would hand on cut content.
              state_sizes(a, "data/deflated.xml", stated_compressed_size(a, "data/deflated.xml"),
                          stated_size(a, "data/deflated.xml") - 1000);
          }},
         "data/deflated.xml"},
        {{"a size its bytes cannot hold",
          [](std::string& a) {
              // 0x7ff00000 is 2,146,435,072, which still fits a signed 32-bit int, so a range
              // check on the size alone would let it through.
              state_sizes(a, "data/deflated.xml", stated_compressed_size(a, "data/deflated.xml"), 0x7ff00000u);
          }},
         "data/deflated.xml"},
        {{"a size beyond 2 GB",
          [](std::string& a) {
              // 0xfff00000 is 4,293,918,720, past what a signed 32-bit int holds, and it would
              // turn negative if narrowed to one.
              state_sizes(a, "data/deflated.xml", stated_compressed_size(a, "data/deflated.xml"), 0xfff00000u);
          }},
         "data/deflated.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.what);
        std::string bytes = good;
        c.damage.apply(bytes);
        folder.write("bad.pak", bytes);
        ZipSource source(path("bad.pak"));
        // The lookup drops the leading slash, but the exception must name the resource as it was
        // asked for, slash included.
        const std::string asked = std::string("/") + c.entry;
        expect_bad_resource([&] { source.open(FilesystemString(asked.c_str(), true)); },
                            "norv::resource::ZipSource::open", asked,
                            "cannot read the entry from " + (folder / "bad.pak") + ": ");
        // The same source that has just thrown must still serve its other entries.
        EXPECT_EQ(read_whole(source.open(FilesystemString("intact.txt", true))), "intact");
    }
}

// A stored entry's bytes are its content, so a stated size beyond them is
// refused with that reason before a byte is read or a buffer made for them.
TEST_F(ZipSourceTest, AStoredEntryStatedLargerThanItsBytesIsRefusedUpFront)
{
    using namespace testing_support;
    make_archive(folder / "good.pak", {{"stored.txt", words(1000, 1), false}, {"intact.txt", "intact", false}});
    const std::string good = folder.read("good.pak");
    // One byte too many, a moderate excess and a size near 2 GB: the refusal must not depend on
    // how large the lie is.
    for (const std::uint32_t stated : {1001u, 64u * 1024, 0x7ff00000u}) {
        SCOPED_TRACE(stated);
        std::string bytes = good;
        state_sizes(bytes, "stored.txt", 1000, stated);
        folder.write("bad.pak", bytes);
        ZipSource source(path("bad.pak"));
        // The limit is the entry's real size, so even a buffer for its true 1000 bytes would fail
        // the check. The comparisons in expect_refused run inside the measurement and count as
        // well.
        EXPECT_LT(largest_allocation_during([&] {
                      expect_refused(source, "stored.txt",
                                     "cannot read the entry from " + (folder / "bad.pak") +
                                         ": the archive states an impossible size for the entry");
                  }),
                  1000u);
        EXPECT_EQ(read_whole(source.open(FilesystemString("intact.txt", true))), "intact");
    }
}

// A stated size is taken at once only within the size the caller takes:
// beyond it the entry is refused before a buffer is made, and a size that
// lies within it costs no more than that size.
TEST_F(ZipSourceTest, AStatedSizeIsTakenOnlyWithinTheSizeTheCallerTakes)
{
    using namespace testing_support;
    make_archive(folder / "good.pak", {{"bzip2.bin", words(1000, 1), true}, {"deflated.xml", words(100'000, 2), true}});
    // The entry is written deflated and then repacked, so that a method other than deflate is
    // covered.
    recompress(folder / "good.pak", "bzip2.bin", ZIP_CM_BZIP2);
    const std::string good = folder.read("good.pak");
    // This is 1,048,576, the number the second message quotes.
    constexpr int taken = 1 << 20;
    // Both entries state 1000 times their compressed size, which stays under the 1032-fold limit
    // tested further down, so the ratio is not what refuses them. The small bzip2 entry's claim
    // falls within taken (600 packed bytes would state 600,000), so it is unpacked and found
    // short. The claim of deflated.xml lies beyond taken and is refused for its size.
    const struct {
        const char* entry;
        std::uint32_t stated;
        std::string what;
    } cases[] = {
        {"bzip2.bin", stated_compressed_size(good, "bzip2.bin") * 1000,
         "cannot read the entry from " + (folder / "bad.pak") +
             ": the entry is shorter than the archive's directory says"},
        {"deflated.xml", stated_compressed_size(good, "deflated.xml") * 1000,
         "the resource is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string bytes = good;
        state_sizes(bytes, c.entry, stated_compressed_size(bytes, c.entry), c.stated);
        folder.write("bad.pak", bytes);
        ZipSource source(path("bad.pak"));
        EXPECT_LE(largest_allocation_during([&] {
                      try {
                          source.open_within(FilesystemString(c.entry, true), taken);
                          ADD_FAILURE() << "the entry was read";
                      } catch (const GluckBadResource& failure) {
                          EXPECT_EQ(text(failure.get_what()), c.what);
                          EXPECT_EQ(text(failure.get_resource().get_text()), c.entry);
                      }
                  }),
                  static_cast<std::size_t>(taken));
    }
}

// An entry's buffer is made once, of its size: never grown, never larger.
TEST_F(ZipSourceTest, AnEntryIsReadIntoOneBufferOfItsSize)
{
    const std::string content = words(6'000'000, 4);
    const auto source = make("data.pak", {{"big.bin", content, true}});
    // Declared outside the measured call so that the content can be compared afterwards, when the
    // copy made by read_whole no longer counts.
    std::unique_ptr<Resource> stream;
    EXPECT_EQ(largest_allocation_during([&] { stream = source->open(FilesystemString("big.bin", true)); }),
              content.size());
    EXPECT_TRUE(read_whole(stream) == content);
}

// Deflate cannot expand more than 1032 times; other methods are held to the
// same budget, so a few hundred bytes of bzip2 cannot unpack to 2 GB.
TEST_F(ZipSourceTest, AnEntryMayExpandAsFarAsDeflateCanAndNoFurther)
{
    using namespace testing_support;
    // Zeros pack about as tightly as deflate allows, so this honest entry sits close to the limit.
    // At 1032 to 1, two million bytes need at least 1,938 packed ones; bzip2 gets the same zeros
    // far below that.
    const std::string zeros(2'000'000, '\0');
    const std::string prose = words(300'000, 5);
    make_archive(folder / "data.pak", {{"zeros.deflated", zeros, true},
                                       {"text.bzip2", prose, true},
                                       {"zeros.bzip2", zeros, true}});
    recompress(folder / "data.pak", "text.bzip2", ZIP_CM_BZIP2);
    recompress(folder / "data.pak", "zeros.bzip2", ZIP_CM_BZIP2);
    ZipSource source(path("data.pak"));
    EXPECT_TRUE(read_whole(source.open(FilesystemString("zeros.deflated", true))) == zeros);
    // Ordinary text packed with bzip2 still reads, so the refusal below is due to the ratio and
    // not the method.
    EXPECT_TRUE(read_whole(source.open(FilesystemString("text.bzip2", true))) == prose);

    // The bound of 1 MiB is below the two million bytes stated, so a buffer for the whole entry
    // cannot have been made.
    EXPECT_LT(largest_allocation_during([&] {
                  expect_refused(source, "zeros.bzip2",
                                 "cannot read the entry from " + (folder / "data.pak") +
                                     ": the entry expands more than 1032 times");
              }),
              1u << 20);
}

TEST_F(ZipSourceTest, TwoThreadsOpenThroughOneSourceAtOnce)
{
    // Even entries are deflated and odd ones stored, so both ways of reading run side by side.
    std::vector<ArchiveEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({"entry" + std::to_string(i), words(20'000, static_cast<std::uint32_t>(i)), i % 2 == 0});
    const auto source = make("data.pak", entries);
    const int failures = testing_support::failures_on_threads(2, 250, [&](int thread) {
        bool all_equal = true;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The threads walk the same entries from different starting points: thread 0 begins at
            // entry 0, thread 1 at entry 3 and wraps round after entry 7.
            const ArchiveEntry& entry = entries[(i + static_cast<std::size_t>(thread) * 3) % entries.size()];
            // The read stands left of the && so that it still happens after a mismatch; the other
            // way round, one failure would end this thread's load on the source.
            all_equal = read_whole(source->open(FilesystemString(entry.name.c_str(), true))) == entry.bytes && all_equal;
        }
        return all_equal;
    });
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace norv::resource
