/*
 * Feeds XML phrase tables from memory into a text service and checks the phrases it gives back,
 * both when asked directly and through the engine's own string lookup. The load helper turns a
 * document into a stream and hands it to the service a test has built; the lookups follow after
 * that stream is gone. Messages raised on the way gather in the fixture's shared list, so tests
 * that compare them empty it just before the step under test.
 */
#include "game/services/text_service.h"

#include <string>

#include <gtest/gtest.h>

#include "game_test_support.h"
#include "norv/core/string_table.h"
#include "norv/resource/memory_resource.h"

namespace game {
namespace {

using testing_support::Reports;
using testing_support::text;

// The stream dies when this returns while the tests go on reading phrases, so a service has to
// hold the texts itself and not refer back into the stream.
bool load(TextService& service, const std::string& table)
{
    // Copies the string's exact bytes without a terminator, so an empty string gives a stream of
    // no bytes.
    norv::resource::MemoryResource stream(std::vector<char>(table.begin(), table.end()));
    return service.Load(&stream);
}

// The section "default" comes twice with "menu" in between, so merging has to work by name and not
// by neighbourhood. A hex escape swallows the hex digits that follow it; here a "t" or a space
// ends it.
const char* const table = "<Chapter Name='default' Locale='en'>"
                          "<Section Name='default' Locale='en'>"
                          "<Phrase Name='game_quit' Value='Quit?'/>"
                          "<Phrase Name='wide' Value='\xc3\xa9t\xc3\xa9 \xf0\x9f\x99\x82'/>"
                          "</Section>"
                          "<Section Name='menu'><Phrase Name='play' Value='Play'/></Section>"
                          "<Section Name='default'><Phrase Name='merged' Value='Here'/></Section>"
                          "</Chapter>";

class TextServiceTest : public testing::Test {
protected:
    TextServiceTest() { norv::xml::testing_support::ensure_log(); }

    // Services are locals of the test bodies, so this outlives them and is still there when they
    // are destroyed.
    norv::strings::Creator strings;
    Reports reports;
};

TEST_F(TextServiceTest, PhrasesAreFoundByChapterSectionAndPhrase)
{
    TextServiceImpl service;
    ASSERT_TRUE(load(service, table));
    EXPECT_EQ(text(service.GetText("default", "default", "game_quit")), "Quit?");
    EXPECT_EQ(text(service.GetText("default", "default", "wide")), "\xc3\xa9t\xc3\xa9 \xf0\x9f\x99\x82");
    EXPECT_EQ(text(service.GetText("default", "menu", "play")), "Play");
    // Sections of one name merge.
    EXPECT_EQ(text(service.GetText("default", "default", "merged")), "Here");
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(TextServiceTest, AMissingChapterSectionOrPhraseIsNotFound)
{
    TextServiceImpl service;
    ASSERT_TRUE(load(service, table));
    // Each case is wrong at one level and right at the others, so the report shows which level
    // stopped the search.
    const struct {
        const char* chapter;
        const char* section;
        const char* phrase;
        const char* report;
    } cases[] = {
        {"other", "default", "game_quit", "Chapter not found"},
        {"default", "other", "game_quit", "Section not found"},
        {"default", "default", "other", "Phrase not found"},
    };
    for (const auto& c : cases) {
        reports.messages.clear();
        EXPECT_EQ(text(service.GetText(c.chapter, c.section, c.phrase)), "--- Not Found ---");
        // Compares the whole list, so a second report for the same miss would fail too.
        EXPECT_EQ(reports.messages, (testing_support::Log{c.report}));
    }
}

TEST_F(TextServiceTest, TheEngineAsksTheServiceWhileItLives)
{
    {
        TextServiceImpl service;
        ASSERT_TRUE(load(service, table));
        EXPECT_EQ(text(norv::strings::get("default/default/game_quit")), "Quit?");
        // A bare phrase name gives the same text as the full path through chapter "default" and
        // section "default".
        EXPECT_EQ(text(norv::strings::get("game_quit")), "Quit?");
        EXPECT_EQ(text(norv::strings::get("default/menu/play")), "Play");
    }
    // The service died with the block above; the engine must answer with the placeholder and not
    // call a dead object.
    EXPECT_EQ(text(norv::strings::get("default/default/game_quit")), "--- Not Found ---");
}

TEST_F(TextServiceTest, ABadTableFailsAndKeepsTheTextsLoadedBefore)
{
    // An empty report means that just the failure is checked. In the first case the phrase does
    // have a Name, but after its Value, and is refused, so attribute order counts.
    const struct {
        const char* table;
        const char* report;
    } cases[] = {
        {"<Chapter><Section Name='s'><Phrase Value='v' Name='p'/></Section></Chapter>", "Name attribute is missing"},
        {"<Chapter><Section Name='s'><Phrase Name='p'/><Phrase Name='p'/></Section></Chapter>",
         "Duplicate phrase name"},
        {"<Chapter><Section><Phrase Name='p'/></Section></Chapter>", "Name attribute was missing"},
        {"<Chapter><Section/></Chapter>", "Name attribute was missing"},
        {"<Chapter><Section Name='s'><Phrase/></Section></Chapter>", "Name attribute was missing"},
        {"<Chapter><Section Name='s'><Phrase Name='p' Other='x'/></Section></Chapter>", ""},
        {"<Chapter Other='x'/>", ""},
        {"<Chapter><Other/></Chapter>", ""},
        {"<Section Name='s'/>", ""},
        {"<Chapter><Section Name='s'><Phrase Name='p' Value='v'/>", ""},
        {"\x01\x02garbage\xff", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        TextServiceImpl service;
        ASSERT_TRUE(load(service, table));
        // Drops what loading the good table reported, so a match below comes from the bad one.
        reports.messages.clear();
        EXPECT_FALSE(load(service, c.table)) << c.table;
        if (*c.report != '\0') {
            EXPECT_TRUE(reports.contains(c.report)) << c.table;
        }
        // One bad table breaks off after a complete phrase, so texts read before an error must not
        // replace the old ones either.
        EXPECT_EQ(text(service.GetText("default", "default", "game_quit")), "Quit?") << c.table;
    }
}

TEST_F(TextServiceTest, ASecondTableReplacesTheFirst)
{
    TextServiceImpl service;
    ASSERT_TRUE(load(service, table));
    ASSERT_TRUE(load(service, "<Chapter Name='c'><Section Name='s'><Phrase Name='p' Value='v'/></Section></Chapter>"));
    EXPECT_EQ(text(service.GetText("c", "s", "p")), "v");
    // The first table's phrases are gone, so a second load replaces and does not merge.
    EXPECT_EQ(text(service.GetText("default", "default", "game_quit")), "--- Not Found ---");
}

TEST_F(TextServiceTest, ManyPhrasesLoadInLinearTime)
{
    std::string big = "<Chapter Name='c'><Section Name='s'>";
    // No time is measured, but comparing each new name with the earlier ones would take about 45
    // billion comparisons, which would show in the run. The names differ because a duplicate is
    // refused.
    for (int i = 0; i < 300000; ++i)
        big += "<Phrase Name='p" + std::to_string(i) + "' Value='v'/>";
    big += "</Section></Chapter>";
    TextServiceImpl service;
    ASSERT_TRUE(load(service, big));
    EXPECT_EQ(text(service.GetText("c", "s", "p299999")), "v");
}

} // namespace
} // namespace game
