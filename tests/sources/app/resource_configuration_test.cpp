/*
 * Checks what the game's chain of resource sources answers for a name, with a real archive and
 * real files. Each test lays out its files in a temporary program folder, builds a resource
 * Creator from ResourceConfiguration, and reads back content or the locale while that chain lives.
 * The locale ties the parts together: it stands in data/strings.xml, itself read as a resource,
 * and decides which folder each source tries first. The program folder and the provider are global
 * settings, so the fixture sets and clears both.
 */
#include "quobble/app/resource_configuration.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/environment.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/archive.h"
#include "norv/resource/resource_manager.h"
#include "quobble/app/game_environment_provider.h"

namespace {

using norv::testing_support::ArchiveEntry;
using norv::testing_support::make_archive;
using norv::testing_support::TempFolder;

// A string table cut down to what the provider takes a locale from, the Chapter's Locale
// attribute.
std::string strings_xml(const std::string& locale)
{
    return "<?xml version=\"1.0\"?>\n<Chapter Name=\"default\" Locale=\"" + locale + "\"/>\n";
}

// What the game's chain answers for a name: the bytes, or "<none>".
std::string content(const char* name)
{
    // A null stream becomes a word no test file holds, so a missing file cannot be mistaken for
    // one that was read.
    const auto stream = norv::resource::open(norv::FilesystemString(name, true));
    if (!stream)
        return "<none>";
    std::string bytes(static_cast<std::size_t>(stream->get_size()), '\0');
    stream->read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// The program's folder is a fresh temporary one holding the archive and the
// plain files a test puts there; the game's environment provider answers.
class GameContent : public ::testing::Test {
protected:
    GameContent()
    {
        norv::PathMacros::set_app_folder(norv::String(app_.path().c_str()));
        norv::Environment::instance().set_provider(new GameEnvironmentProvider);
    }
    ~GameContent() override
    {
        // Both settings are cleared while app_ still exists, since members are destroyed after
        // this body.
        norv::Environment::instance().set_provider(nullptr);
        norv::PathMacros::set_app_folder(norv::String());
    }

    void archive(const std::vector<ArchiveEntry>& entries) const { make_archive(app_ / "data.pak", entries); }

    TempFolder app_;
};

TEST_F(GameContent, ArchiveComesBeforeTheFolder)
{
    archive({{"data/both.xml", "from the archive"}, {"data/nested/deep/only_packed.txt", "packed"}});
    app_.write("data/both.xml", "from the folder");
    app_.write("data/loose.txt", "loose");
    const norv::resource::Creator resources(ResourceConfiguration);

    EXPECT_EQ(content("data/both.xml"), "from the archive");
    EXPECT_EQ(content("data/loose.txt"), "loose");
    EXPECT_EQ(content("data/nested/deep/only_packed.txt"), "packed");
    EXPECT_EQ(content("data/missing.txt"), "<none>");
}

TEST_F(GameContent, NamesAreFoundInAnyCaseAndWithStraySlashes)
{
    archive({{"data/levels/l1.xml", "packed level"}});
    app_.write("data/loose.txt", "loose");
    const norv::resource::Creator resources(ResourceConfiguration);

    for (const char* name : {"Data\\Levels\\L1.XML", "/data/levels/l1.xml", "//data//levels/l1.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(content(name), "packed level");
    }
    // The plain folder matches the same way, so DATA/Loose.txt finds data/loose.txt even where the
    // file system tells upper from lower case.
    for (const char* name : {"DATA/Loose.txt", "/data/loose.txt", "data//loose.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(content(name), "loose");
    }
}

TEST_F(GameContent, LocaleFolderCopiesWinInBothPlaces)
{
    // Three layouts: title has both copies in the archive, help has both in the folder, and menu
    // has its common copy packed and its German one loose. The order tried is archive de, archive
    // common, folder de, folder common, so menu.txt stops at the second.
    archive({{"data/strings.xml", strings_xml("de")},
             {"data/title.txt", "Title"},
             {"de/data/title.txt", "Titel"},
             {"data/menu.txt", "Menu"}});
    app_.write("data/help.txt", "Help");
    app_.write("de/data/help.txt", "Hilfe");
    app_.write("de/data/menu.txt", "Menü (folder)");
    const norv::resource::Creator resources(ResourceConfiguration);

    EXPECT_EQ(content("data/title.txt"), "Titel");
    EXPECT_EQ(content("data/help.txt"), "Hilfe");
    // Each source tries its own locale copy first; the archive's common copy
    // still comes before the folder's locale copy.
    EXPECT_EQ(content("data/menu.txt"), "Menu");
    EXPECT_EQ(content("data/strings.xml"), strings_xml("de"));
}

TEST_F(GameContent, WithoutALocaleOnlyCommonCopiesAreRead)
{
    app_.write("data/strings.xml", strings_xml(""));
    app_.write("data/title.txt", "Title");
    app_.write("de/data/title.txt", "Titel");
    const norv::resource::Creator resources(ResourceConfiguration);
    EXPECT_EQ(content("data/title.txt"), "Title");
}

TEST_F(GameContent, LocaleIsFoundOnceWhenTwoThreadsOpenFirst)
{
    archive({{"data/strings.xml", strings_xml("de")}, {"de/data/title.txt", "Titel"}, {"data/title.txt", "Title"}});
    const norv::resource::Creator resources(ResourceConfiguration);
    std::vector<std::string> seen(2);
    // Neither thread has opened anything yet, so both may need the locale at the same moment; one
    // going on before it is known would read Title. Each writes its own element of a vector
    // already sized, and join comes before the reading.
    std::thread other([&seen] { seen[1] = content("data/title.txt"); });
    seen[0] = content("data/title.txt");
    other.join();
    EXPECT_EQ(seen[0], "Titel");
    EXPECT_EQ(seen[1], "Titel");
}

// The locale names a folder below the program's: a value that would climb
// out of it or reach another folder is no locale, and the common copies
// answer.
TEST_F(GameContent, AnUnsafeLocaleCountsAsNone)
{
    const GameEnvironmentProvider provider;
    const norv::resource::Creator resources(ResourceConfiguration);
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {{"de", "de"}, {"../de", ""}, {"..", ""}, {"de/fr", ""}, {"de\\fr", ""}, {"/etc", ""}, {"d.e", "d.e"}};
    for (const auto& c : cases) {
        // The table is rewritten while the chain lives, and get_locale has to see the new value in
        // each case. A dot alone is no reason for refusal: d.e stays, while .. and names holding a
        // slash or backslash do not.
        app_.write("data/strings.xml", strings_xml(c.locale));
        const norv::String locale = provider.get_locale();
        EXPECT_EQ(std::string(locale.begin(), locale.end()), c.expected) << c.locale;
    }
}

TEST_F(GameContent, MissingArchiveLeavesTheFolder)
{
    app_.write("data/loose.txt", "loose");
    const norv::resource::Creator resources(ResourceConfiguration);
    EXPECT_EQ(content("data/loose.txt"), "loose");
}

// A data.pak left garbage by an update cut short is passed over, once, by
// name; the folder's files are the game's content.
TEST_F(GameContent, GarbageArchiveIsLoggedByNameAndTheFolderAnswers)
{
    app_.write("data.pak", std::string(4096, 'x'));
    app_.write("data/loose.txt", "loose");
    testing::internal::CaptureStdout();
    {
        // The chain ends inside the capture, so a message repeated on a later open or at its end
        // would be counted too.
        const norv::resource::Creator resources(ResourceConfiguration);
        EXPECT_EQ(content("data/loose.txt"), "loose");
    }
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(logged.starts_with("Could not open the archive " + (app_ / "data.pak") + ": ")) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

TEST_F(GameContent, LocaleIsEmptyWithoutAReadableStringTable)
{
    const GameEnvironmentProvider provider;
    {
        // The first chain finds no table at all and is closed before the second is made. The
        // second finds one cut off before its tag ends: its Locale can be made out, but a
        // malformed table gives none.
        const norv::resource::Creator resources(ResourceConfiguration);
        EXPECT_TRUE(provider.get_locale().empty());
    }
    app_.write("data/strings.xml", "<Chapter Locale=\"de\"");
    const norv::resource::Creator resources(ResourceConfiguration);
    EXPECT_TRUE(provider.get_locale().empty());
}

} // namespace
