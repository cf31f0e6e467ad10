/*
 * Checks which copy of a resource the global open() returns when a zip archive and a content
 * folder hold overlapping names. The fixture writes both into a temporary folder and sets a German
 * locale, and factory() builds the source chain that a Creator installs as the root. A test makes
 * its Creator first and then opens names, since open() answers from the last Creator made that
 * still lives. Each copy has different bytes, so the text read back tells which source answered.
 * Tests that need a damaged archive rewrite it on disk before they make the Creator.
 */
#include "norv/resource/resource_manager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/environment.h"
#include "norv/core/gluck.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/archive.h"
#include "norv/resource/locale_source.h"
#include "norv/resource/source_chain.h"
#include "norv/resource/stream_text.h"
#include "norv/resource/zip_source.h"

namespace norv::resource {
namespace {

using testing_support::read_whole;
using testing_support::text;

// A fixed locale, so that names are tried under de/ before they are tried as given.
class German : public Environment::Provider {
public:
    String get_locale() const override { return "de"; }
};

// The game's arrangement: the archive before the folder, each asked for the
// locale's copy first.
class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Environment::instance().set_provider(new German);
        // The entry only_archive.xml is stored without compression, so its 12 bytes lie in the
        // archive as plain text. A test can then flip a bit in them and leave the sizes and the
        // rest of the archive as they were.
        testing_support::make_archive(folder / "data.pak", {{"data/both.xml", "archive"},
                                                            {"data/only_archive.xml", "archive only", false},
                                                            {"de/data/greeting.xml", "archive german"}});
        // The folder has no de/ copies, so its greeting can only be reached by the plain name. It
        // loses to the archive's German greeting because the whole archive branch is asked before
        // the folder.
        folder.write("content/data/both.xml", "folder");
        folder.write("content/data/only_folder.xml", "folder only");
        folder.write("content/data/greeting.xml", "folder plain");
    }
    // The provider outlives the fixture unless it is taken out here, and a later test in the same
    // process would still get the German locale.
    void TearDown() override { Environment::instance().set_provider(nullptr); }

    // Builds what a Creator takes: a function that makes a new chain when called. An archive that
    // does not exist is accepted here, which is how the fallback to the folder is tested.
    Factory factory(const std::string& archive) const
    {
        // Both paths are captured by value, so the returned function does not depend on this
        // call's locals.
        const std::string archive_path = folder / archive;
        const std::string content = folder / "content/";
        return [archive_path, content] {
            auto chain = std::make_unique<SourceChain>();
            chain->add(wrap(std::make_unique<LocaleSource>(),
                            std::make_unique<ZipSource>(FilesystemString(archive_path.c_str(), false))));
            // The locale goes outside the prefix: data/greeting.xml first becomes
            // de/data/greeting.xml and only then gets the content folder put before it. The other
            // way round, de/ would land in front of the folder's full path.
            chain->add(wrap(std::make_unique<LocaleSource>(),
                            wrap(make_prefix_source(FilesystemString(content.c_str(), false)), make_file_source())));
            return std::unique_ptr<Source>(std::move(chain));
        };
    }

    // Reads a name through the root in force. A name that no source holds gives the text "<null>"
    // instead of a failure, so tables can list it like other results.
    static std::string opened(const char* name) { return read_whole(open(FilesystemString(name, true))); }

    testing_support::TempFolder folder;
};

TEST_F(ResourceManagerTest, TheArchiveWinsOverTheFolderAndSlashesDoNotMatter)
{
    // The creator must stay alive while names are opened, so it is a named local and not a
    // temporary.
    const Creator creator(factory("data.pak"));
    // Extra slashes, backslashes and capitals all lead to the same entry. The greeting shows that
    // the archive's locale copy beats the folder's plain one.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"data/both.xml", "archive"},
        {"/data/both.xml", "archive"},
        {"//data/both.xml", "archive"},
        {"data//both.xml", "archive"},
        {"DATA\\Both.xml", "archive"},
        {"data/only_archive.xml", "archive only"},
        {"data/only_folder.xml", "folder only"},
        {"//data/only_folder.xml", "folder only"},
        {"data/greeting.xml", "archive german"},
        {"data/missing.xml", "<null>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opened(c.name), c.bytes);
    }
}

// With no archive file the opens do not fail. The name that only the archive would hold comes back
// as null, like any unknown name.
TEST_F(ResourceManagerTest, AMissingArchiveLeavesEveryNameToTheFolder)
{
    const Creator creator(factory("missing.pak"));
    EXPECT_EQ(opened("data/both.xml"), "folder");
    EXPECT_EQ(opened("data/greeting.xml"), "folder plain");
    EXPECT_EQ(opened("data/only_archive.xml"), "<null>");
}

TEST_F(ResourceManagerTest, ADamagedArchiveLeavesEveryNameToTheFolderAndIsLoggedOnce)
{
    // Three thousand bytes of plain words, so the file exists and is not empty but has no zip
    // structure.
    folder.write("broken.pak", testing_support::words(3000, 5));
    // Capture starts before the creator is made and is read after it has gone, so output from
    // making, using and destroying the chain is all compared.
    testing::internal::CaptureStdout();
    {
        const Creator creator(factory("broken.pak"));
        EXPECT_EQ(opened("data/both.xml"), "folder");
        EXPECT_EQ(opened("data/greeting.xml"), "folder plain");
        EXPECT_EQ(opened("data/only_archive.xml"), "<null>");
    }
    // The comparison is with the whole output. Each of the three names is looked for under de/ and
    // then as given, yet one line is expected.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not open the archive " + (folder / "broken.pak") +
                  ": Not a zip archive; its entries are looked for in the next source\n");
}

// Only an archive that cannot be read at all is passed over: a damaged entry
// of a sound archive fails that resource, the folder's copy notwithstanding.
TEST_F(ResourceManagerTest, ADamagedEntryFailsItsResourceByName)
{
    std::string archive = folder.read("data.pak");
    // Flips the lowest bit of the fourth stored byte, turning the h of "archive only" into an i.
    // The length still fits, but the entry's checksum no longer does.
    archive[testing_support::entry_data(archive, "data/only_archive.xml") + 3] ^= 1;
    folder.write("data.pak", archive);
    // If the chain moved on after the failure, this copy would be returned and the test would
    // reach ADD_FAILURE.
    folder.write("content/data/only_archive.xml", "folder copy");
    const Creator creator(factory("data.pak"));
    try {
        open(FilesystemString("data/only_archive.xml", true));
        ADD_FAILURE() << "the damaged entry was read";
    } catch (const GluckBadResource& failure) {
        // The plain name is reported, since the archive has no de/ copy of it.
        EXPECT_EQ(text(failure.get_resource().get_text()), "data/only_archive.xml");
    }
    // The damage is confined to its own entry: others in the same archive still open.
    EXPECT_EQ(opened("data/both.xml"), "archive");
}

// The size a reader takes reaches the source that reads, through every
// decorator: a damaged entry larger than it is refused for its size, which
// shows that not a byte of it was read.
TEST_F(ResourceManagerTest, AResourceLargerThanItsReaderTakesIsRefusedBeforeItIsRead)
{
    std::string archive = folder.read("data.pak");
    archive[testing_support::entry_data(archive, "data/only_archive.xml") + 3] ^= 1;
    folder.write("data.pak", archive);
    const Creator creator(factory("data.pak"));
    // Each limit is one byte below the size of the copy found: 12, 14 and 11 bytes. The folder's
    // greeting has 12 bytes and would fit the limit of 13, but a refusal ends the search instead
    // of moving on to it. The refused name is the one the reading source was given, with the
    // locale or the folder already added.
    const struct {
        const char* name;
        int max_size;
        const char* what;
        std::string refused;
    } cases[] = {
        {"data/only_archive.xml", 11, "the resource is larger than 11 bytes", "data/only_archive.xml"},
        {"data/greeting.xml", 13, "the resource is larger than 13 bytes", "de/data/greeting.xml"},
        {"data/only_folder.xml", 10, "the resource is larger than 10 bytes", folder / "content/data/only_folder.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            open(FilesystemString(c.name, true), c.max_size);
            ADD_FAILURE() << "the resource was opened";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(text(failure.get_what()), c.what);
            EXPECT_EQ(text(failure.get_resource().get_text()), c.refused);
        }
    }
    // The limit is inclusive: a resource of exactly that many bytes is still opened.
    EXPECT_EQ(read_whole(open(FilesystemString("data/greeting.xml", true), 14)), "archive german");
    EXPECT_EQ(read_whole(open(FilesystemString("data/only_folder.xml", true), 11)), "folder only");
}

TEST_F(ResourceManagerTest, TheLastCreatorsRootAnswersUntilACreatorGoes)
{
    {
        const Creator plain_files;
        EXPECT_EQ(opened("data/both.xml"), "<null>") << "the program's folder has no such file";
        // The second creator hides the first while both live. They are destroyed in reverse order
        // at the end of the block, the game's first.
        const Creator game(factory("data.pak"));
        EXPECT_EQ(opened("data/both.xml"), "archive");
    }
    // Opening with neither creator left still gives null for a name that is not there.
    EXPECT_EQ(opened("data/both.xml"), "<null>");
}

} // namespace
} // namespace norv::resource
