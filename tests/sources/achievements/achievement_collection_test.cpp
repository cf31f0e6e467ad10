/*
 * Pins down what an achievement collection reads and writes: the description file taken in by its
 * constructor, and the save block that Save writes and Load reads. The fixture writes a
 * description file first, then builds a collection, because the constructor throws when that file
 * is absent or malformed. Save blocks are assembled by hand from a count and records, so the tests
 * can cut or falsify them byte by byte. Achievements are addressed by their position in
 * registration_order throughout, and a read that fails in the constructor must also give back its
 * cheat codes.
 */
#include "quobble/achievements/achievement_collection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plain_text.h"
#include "profile_fixture.h"
#include "quobble/kit/byte_stream_memory.h"
#include "quobble/kit/cheat_manager.h"

namespace {

const char description_file[] = "data/achievements/achievements.xml";

// A position here is the index GetAt takes, and later tests rely on it: 3 is Rainbow, 9
// GlobalWarming, 10 LetemFly, 21 Zebra and 30 Nerd. The saved block follows the same order, so
// moving a name changes the expected bytes too.
const char* const registration_order[] = {
    "MonsterFinger",  "NarrowEscape", "FeedTheFish",  "Rainbow",     "MassDiving",
    "Overboard",      "ShortNight",   "QuickDiver",   "HomelessMonsters", "GlobalWarming",
    "LetemFly",       "Moneybags",    "ChainMaster",  "ChainLightnings",  "5050",
    "BlackJack",      "EpicFail",     "Aesthete",     "Kaleidoscope",     "MonsterMafia",
    "ColorManiac",    "Zebra",        "Caviar",       "WhoWantstoBeaBillionaire", "IceBaby",
    "Titanic",        "RustyAnchor",  "ScrapMetal",   "Charmed",          "HungryFish",
    "Nerd",           "ComeThroughUnscathed",
};

// Copies unit by unit into a standard string, so that results can be compared with u"" literals.
std::u16string Wide(const norv::WString& text)
{
    return {text.begin(), text.end()};
}

// One saved achievement: name length, name without a terminator, one mark byte, then the check.
// Zebra takes 4 + 5 + 1 + 4 = 14 bytes.
std::string Record(const std::string& name, char achieved, std::int32_t check)
{
    // The mark is added as a char, so a zero mark still takes its byte; added as a C string it
    // would vanish.
    return Int32Bytes(static_cast<std::int32_t>(name.size())) + name + achieved + Int32Bytes(check);
}

// Two achievements save a check other than 0. Load compares the stored value with the
// achievement's own, so these numbers must match GetSaveCheck.
int CheckOf(const std::string& name)
{
    return name == "GlobalWarming" ? 100 : name == "LetemFly" ? 200 : 0;
}

class Achievements : public GameFiles {
protected:
    // Call it before building a collection: the file is read in the constructor, and a later write
    // does not reach a collection that exists.
    void Describe(const std::string& elements) const { Write(description_file, "<A>" + elements + "</A>"); }

    // The marks by position, so that one comparison also catches an achievement marked by mistake.
    static std::vector<bool> Marks(const AchievementCollection& collection)
    {
        std::vector<bool> marks;
        for (int i = 0; i < collection.GetCount(); ++i)
            marks.push_back(collection.GetAt(i)->IsAchieved());
        return marks;
    }

    // Nothing is caught here, so a Load that threw on a damaged block would fail the calling test.
    static void Load(AchievementCollection& collection, const std::string& bytes)
    {
        ByteStreamMemory stream(std::vector<char>(bytes.begin(), bytes.end()));
        collection.Load(stream);
    }
};

TEST_F(Achievements, ThirtyTwoInTheirOrderSavedWithTheirChecks)
{
    // A root without elements is a valid file. All thirty-two must still be there, since
    // registration does not depend on descriptions.
    Describe("");
    const AchievementCollection collection;
    // Asserted, not expected, because the loop below dereferences GetAt for each of the 32
    // positions.
    ASSERT_EQ(collection.GetCount(), 32);
    std::string expected = Int32Bytes(32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(text(collection.GetAt(i)->GetName()), registration_order[i]);
        EXPECT_EQ(collection.GetAt(i)->GetSaveCheck(), CheckOf(registration_order[i]));
        expected += Record(registration_order[i], '\0', CheckOf(registration_order[i]));
    }
    // The first position past the end and a negative one both give null instead of failing.
    EXPECT_EQ(collection.GetAt(32), nullptr);
    EXPECT_EQ(collection.GetAt(-1), nullptr);
    ByteStreamMemory stream;
    collection.Save(stream);
    // Built from iterators, as the block is full of zero bytes that would end a C string.
    EXPECT_EQ(std::string(stream.GetBytes().begin(), stream.GetBytes().end()), expected);
    // 621 bytes: 4 + 32 * 9 + 329 name bytes.
    EXPECT_EQ(expected.size(), 621u);
}

TEST_F(Achievements, TheFirstElementOfANameDescribesItAndUnknownNamesAreIgnored)
{
    // Three of these elements must leave no trace: Nobody is not registered, the second Rainbow
    // comes after the first has been taken, and the lower-case rainbow differs because names are
    // matched by case.
    Describe(R"(<Achievement Name="Nobody" Index="99"><Title Value="x"/><Description>x</Description></Achievement>
        <Achievement Name="Rainbow" Index="4">
          <Title Value="Rainbow &#xe9;"/><Description>Five colours</Description>
          <Texture Src="rainbow" Frame="frame_4"/>
          <LevelType Value="Night"/><LevelMode Value="Zen"/>
          <ExcludeLevel FileName="std01"/><ExcludeLevel FileName="zen02"/>
        </Achievement>
        <Achievement Name="Rainbow" Index="5"><Title Value="second"/><Description>second</Description></Achievement>
        <Achievement Name="rainbow" Index="6"><Title Value="lower"/><Description>lower</Description></Achievement>
        <Achievement Name="Zebra"><Description>plain</Description></Achievement>)");
    const AchievementCollection collection;
    const AchievementDescription& rainbow = collection.GetAt(3)->GetDescription();
    EXPECT_EQ(rainbow.index, 4);
    // The raw string leaves the character reference for the XML parser, which must turn it into
    // the single unit 00E9.
    EXPECT_EQ(Wide(rainbow.title), u"Rainbow \u00e9");
    EXPECT_EQ(Wide(rainbow.description), u"Five colours");
    EXPECT_EQ(text(rainbow.texture_source), "rainbow");
    EXPECT_EQ(text(rainbow.texture_frame), "frame_4");
    EXPECT_EQ(rainbow.level_type, 1);
    EXPECT_EQ(rainbow.level_mode, 1);
    ASSERT_EQ(rainbow.excluded_levels.size(), 2u);
    EXPECT_EQ(text(rainbow.excluded_levels.front()), "std01");
    EXPECT_EQ(text(rainbow.excluded_levels.back()), "zen02");

    // No index, title, texture, type or mode: the defaults.
    const AchievementDescription& zebra = collection.GetAt(21)->GetDescription();
    EXPECT_EQ(zebra.index, 0);
    EXPECT_TRUE(zebra.title.empty());
    EXPECT_EQ(Wide(zebra.description), u"plain");
    EXPECT_TRUE(zebra.texture_source.empty());
    EXPECT_EQ(zebra.level_type, AchievementDescription::AnyLevelType);
    EXPECT_EQ(zebra.level_mode, AchievementDescription::AnyLevelMode);
    // Not in the file at all.
    EXPECT_TRUE(collection.GetAt(0)->GetDescription().description.empty());

    struct Choice {
        const char* element;
        const char* value;
        int type;
        int mode;
    };
    // Together with Night and Zen above, these fix the numbers: Day 0, Night 1, Underwater 2;
    // Standard 0, Zen 1. The -1 is the value of the element that was left out, so setting a type
    // must not touch the mode.
    const Choice choices[] = {{"LevelType", "Day", 0, -1},      {"LevelType", "Underwater", 2, -1},
                              {"LevelMode", "Standard", -1, 0}, {"LevelType", "Night", 1, -1}};
    for (const Choice& c : choices) {
        // Each pass replaces the file, which is why the collection is built anew inside the loop.
        Describe(std::string(R"(<Achievement Name="Nerd"><Description>d</Description><)") + c.element + " Value=\"" +
                 c.value + "\"/></Achievement>");
        const AchievementCollection described;
        EXPECT_EQ(described.GetAt(30)->GetDescription().level_type, c.type) << c.value;
        EXPECT_EQ(described.GetAt(30)->GetDescription().level_mode, c.mode) << c.value;
    }
}

TEST_F(Achievements, ABadDescriptionFileNamesItself)
{
    const std::string where = "AchievementCollection::LoadAchievement";
    struct Case {
        const char* content; // null: no file
        const char* where;
        const char* what;
    };
    // Type and mode values are matched by case, an index must be a number to its last character,
    // and a level exclusion needs a file name. A description is required, whether its element is
    // empty or absent, while index and title may be left out.
    const Case cases[] = {
        {nullptr, "AchievementCollection::AchievementCollection", "Resource not found"},
        {"<A><Achievement", "AchievementCollection::AchievementCollection", "error parsing resource"},
        {R"(<A><Achievement Name="Zebra"><Description>d</Description><LevelType Value="Dusk"/></Achievement></A>)",
         "AchievementCollection::LoadAchievement", "Unknown level type \"Dusk\" in achievement Zebra"},
        {R"(<A><Achievement Name="Caviar"><Description>d</Description><LevelMode Value="zen"/></Achievement></A>)",
         "AchievementCollection::LoadAchievement", "Unknown level mode \"zen\" in achievement Caviar"},
        {R"(<A><Achievement Name="Nerd"><Description>d</Description><ExcludeLevel FileName="a"/><ExcludeLevel/></Achievement></A>)",
         "AchievementCollection::LoadAchievement", "Unknown level name \"\" in achievement Nerd"},
        {R"(<A><Achievement Name="Titanic"><Description/></Achievement></A>)", "norv::xml::parser::Node::GetValueW",
         "No data in Description"},
        {R"(<A><Achievement Name="Titanic"><Title Value="t"/></Achievement></A>)", "norv::xml::parser::Node::GetValueW",
         "No data in "},
        {R"(<A><Achievement Name="Titanic" Index="2x"><Description>d</Description></Achievement></A>)",
         "AchievementCollection::LoadAchievement", "Invalid index \"2x\" in achievement Titanic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in each pass, so that the null case really has no file and does not find the one
        // written by the case before.
        Remove(description_file);
        if (c.content != nullptr)
            Write(description_file, c.content);
        ExpectBadResource([] { AchievementCollection collection; }, c.where, c.what, description_file);
    }
}

TEST_F(Achievements, ACollectionThatFailsToReadTakesBackTheCodesItGaveOut)
{
    // Zebra comes after twenty-one others: their codes would unlock
    // achievements that are gone.
    Describe(R"(<Achievement Name="Zebra"><Description>d</Description><LevelType Value="Dusk"/></Achievement>)");
    // Counted just before the attempt, as the manager may already hold codes of other owners.
    const int codes = CheatManager::Instance().GetCount();
    // A constructor that throws never gets its own destructor run, so the codes have to be taken
    // back while the constructor unwinds.
    EXPECT_THROW(AchievementCollection collection, norv::GluckBadResource);
    EXPECT_EQ(CheatManager::Instance().GetCount(), codes);
}

TEST_F(Achievements, RecordsLoadInAnyOrderAndABadOneEndsTheBlock)
{
    Describe("");
    const std::string rainbow = Record("Rainbow", '\1', 0);
    // The mark is not 1 here, yet Nerd is expected as achieved in the first case.
    const std::string nerd = Record("Nerd", '\x7f', 0);
    const std::string zebra = Record("Zebra", '\1', 0);
    struct Case {
        const char* what;
        std::string block;
        std::vector<int> achieved;
    };
    // The mark is applied before the check is read. A wrong check therefore keeps that record's
    // mark and stops before zebra, and cutting one byte off zebra's 14 still marks it, while
    // cutting after its 9 bytes of length and name does not. The count is an upper limit: 1 stops
    // after rainbow, a million ends with the data, and zero or less reads nothing.
    const Case cases[] = {
        {"any order", Int32Bytes(3) + nerd + rainbow + zebra, {3, 21, 30}},
        {"warming checked", Int32Bytes(2) + Record("GlobalWarming", '\1', 100) + zebra, {9, 21}},
        {"wrong check keeps its mark and stops", Int32Bytes(3) + rainbow + Record("GlobalWarming", '\1', 0) + zebra, {3, 9}},
        {"flying checked", Int32Bytes(2) + Record("LetemFly", '\1', 200) + zebra, {10, 21}},
        {"flying with the warming check", Int32Bytes(2) + Record("LetemFly", '\1', 100) + zebra, {10}},
        {"a check where none belongs", Int32Bytes(2) + Record("Rainbow", '\1', 100) + zebra, {3}},
        {"unknown name stops", Int32Bytes(3) + rainbow + Record("Rainbows", '\1', 0) + zebra, {3}},
        {"empty name stops", Int32Bytes(2) + Record("", '\1', 0) + zebra, {}},
        {"count smaller than the records", Int32Bytes(1) + rainbow + zebra, {3}},
        {"count larger than the records", Int32Bytes(1000000) + rainbow + zebra, {3, 21}},
        {"zero count", Int32Bytes(0) + rainbow, {}},
        {"negative count", Int32Bytes(-3) + rainbow, {}},
        {"name longer than the rest", Int32Bytes(2) + rainbow + Int32Bytes(1000) + "Zebra", {3}},
        {"negative name length", Int32Bytes(2) + rainbow + Int32Bytes(-1) + "Zebra", {3}},
        {"cut in the check", Int32Bytes(2) + rainbow + zebra.substr(0, zebra.size() - 1), {3, 21}},
        {"cut in the mark", Int32Bytes(2) + rainbow + zebra.substr(0, 9), {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since marks set by one block would otherwise show up in the
        // next.
        AchievementCollection collection;
        Load(collection, c.block);
        std::vector<bool> expected(32, false);
        for (const int i : c.achieved)
            expected[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Marks(collection), expected);
    }
}

TEST_F(Achievements, SavedMarksLoadBack)
{
    Describe("");
    AchievementCollection saved;
    // The first and last positions, and between them the two whose records carry a check other
    // than 0.
    for (const int i : {0, 9, 10, 31})
        saved.GetAt(i)->SetAchieved(true);
    ByteStreamMemory stream;
    saved.Save(stream);
    AchievementCollection loaded;
    loaded.Load(stream);
    EXPECT_EQ(Marks(loaded), Marks(saved));
    // Load must consume exactly what Save wrote, or whatever follows in the same stream would be
    // read from the wrong place.
    EXPECT_EQ(stream.GetRemaining(), 0);
}

} // namespace
