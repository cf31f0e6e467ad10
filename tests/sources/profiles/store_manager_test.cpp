/*
 * Checks how the store catalogue is read from data/store/store.xml and how its purchases are
 * looked up by index and by identifier. A test writes a small catalogue into the fixture's folder,
 * drops the loaded manager with Reset, and lets the next Instance() call read the file. That order
 * matters, since the manager is shared by the whole process and would otherwise still answer from
 * an earlier catalogue. Failures are checked by their text, which has to name the catalogue file.
 */
#include "quobble/profiles/store_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"

namespace {

// Resets the manager on both sides of a test, so that no catalogue passes from one test to the
// next.
class StoreFiles : public GameFiles {
protected:
    StoreFiles() { StoreManager::Reset(); }
    ~StoreFiles() override { StoreManager::Reset(); }

    // Takes only the children and adds the root element itself. The reset comes after the write,
    // so the next Instance() reads these entries; fetch the instance again after each call instead
    // of keeping an earlier reference.
    void WriteStore(const std::string& entries) const
    {
        Write("data/store/store.xml", "<Store>" + entries + "</Store>");
        StoreManager::Reset();
    }
};

// Converts element by element with no re-encoding, so an element too wide for a char loses its
// upper bits.
std::string narrow(const norv::String& text)
{
    return std::string(text.begin(), text.end());
}

// A purchase element with those attributes (each given as Name="value").
std::string purchase(const std::string& attributes)
{
    return "<Purchase " + attributes + "/>";
}

TEST_F(StoreFiles, EntriesKeepTheirOrderAndFields)
{
    // Eight children but seven entries: the Other element is skipped even though it has Points,
    // and the entries after it close up. The raw strings put a backslash and a letter in the file,
    // not a line break or tab, and the text is expected to keep both characters.
    WriteStore(purchase(R"(Points="1000" Identifier="mana.small" Price="€0.99" Text="Ten\nstars")") +
               purchase(R"(Points="0")") + "<Other Points=\"7\"/>" +
               purchase(R"(Points="-25" Identifier="ü" Price="3 ¥" Text="\tたのしい" ZenUnlock="true")") +
               purchase(R"(Points="2147483647" Identifier="big")") +
               purchase(R"(Points="-2147483648" Identifier="small")") + purchase(R"(Points="+6" Identifier="six")") +
               purchase(R"(Points="007" Identifier="zen" ZenUnlock="true")"));
    struct Expected {
        int points;
        const char* identifier;
        std::u16string price;
        std::u16string text;
        bool zen_unlock;
    };
    // The points cover both ends of the int range, a plus sign, and leading zeros read as decimal,
    // so "007" gives 7. Attributes left out give empty text and false.
    const Expected expected[] = {
        {1000, "mana.small", u"€0.99", u"Ten\\nstars", false},
        {0, "", u"", u"", false},
        {-25, "ü", u"3 ¥", u"\\tたのしい", true},
        {2147483647, "big", u"", u"", false},
        {-2147483647 - 1, "small", u"", u"", false},
        {6, "six", u"", u"", false},
        {7, "zen", u"", u"", true},
    };
    const StoreManager& store = StoreManager::Instance();
    // Stops the test on a wrong count, because GetPurchase throws for an index past the end.
    ASSERT_EQ(store.GetPurchaseCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Purchase& entry = store.GetPurchase(i);
        EXPECT_EQ(entry.points, expected[i].points);
        EXPECT_EQ(narrow(entry.identifier), expected[i].identifier);
        EXPECT_EQ(std::u16string(entry.price.begin(), entry.price.end()), expected[i].price);
        EXPECT_EQ(std::u16string(entry.text.begin(), entry.text.end()), expected[i].text);
        EXPECT_EQ(entry.zen_unlock, expected[i].zen_unlock);
    }
}

TEST_F(StoreFiles, OnlyTheExactWordTrueUnlocksZen)
{
    struct Case {
        const char* attribute;
        bool zen_unlock;
    };
    // Case, surrounding spaces and other words for yes all count as false, as does leaving the
    // attribute out (the last case).
    const Case cases[] = {
        {R"(ZenUnlock="true")", true},   {R"(ZenUnlock="True")", false}, {R"(ZenUnlock="TRUE")", false},
        {R"(ZenUnlock="1")", false},     {R"(ZenUnlock="true ")", false}, {R"(ZenUnlock=" true")", false},
        {R"(ZenUnlock="yes")", false},   {R"(ZenUnlock="")", false},      {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        WriteStore(purchase(std::string("Points=\"1\" ") + c.attribute));
        EXPECT_EQ(StoreManager::Instance().GetPurchase(0).zen_unlock, c.zen_unlock);
    }
}

TEST_F(StoreFiles, FindingMatchesTheWholeIdentifierElseGivesTheFirstEntry)
{
    struct Case {
        std::vector<const char*> identifiers; // null: no attribute
        const char* wanted;
        int found;
    };
    // A result of 0 is the fallback to the first entry, so real matches are placed at later
    // indexes. "abc" and "abcd" are tried both ways round to rule out prefix matches, "dup" at 1
    // and 3 gives the earlier one, and an entry without an identifier matches the empty string.
    const Case cases[] = {
        {{"one", "two", "three"}, "three", 2},
        {{"one", "two"}, "none", 0},
        {{"one", "abcd"}, "abc", 0},
        {{"one", "abc"}, "abcd", 0},
        {{"one", "abc", "abcd"}, "abcd", 2},
        {{"one", "Abc"}, "abc", 0},
        {{"one", "dup", "two", "dup"}, "dup", 1},
        {{"one", nullptr}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        std::string entries;
        for (std::size_t i = 0; i < c.identifiers.size(); ++i) {
            const std::string identifier =
                c.identifiers[i] != nullptr ? std::string(" Identifier=\"") + c.identifiers[i] + "\"" : "";
            // Points is written for each entry because a purchase without it fails to load.
            entries += purchase("Points=\"" + std::to_string(i) + "\"" + identifier);
        }
        WriteStore(entries);
        const StoreManager& store = StoreManager::Instance();
        // Compares addresses, so an equal copy or another entry with the same fields would not
        // pass.
        EXPECT_EQ(&store.FindPurchase(norv::String(c.wanted)), &store.GetPurchase(c.found));
    }
}

TEST_F(StoreFiles, OnlyChildrenOfTheRootAreEntries)
{
    WriteStore("<Shelf>" + purchase(R"(Points="1" Identifier="deep")") + "</Shelf>" +
               purchase(R"(Points="2" Identifier="top")" ) + "<Shelf><Shelf>" + purchase(R"(Points="3")") +
               "</Shelf></Shelf>");
    const StoreManager& store = StoreManager::Instance();
    ASSERT_EQ(store.GetPurchaseCount(), 1);
    EXPECT_EQ(store.GetPurchase(0).points, 2);
    // The nested "deep" entry was not collected, so the search falls back to the first entry,
    // which has 2 points.
    EXPECT_EQ(store.FindPurchase(norv::String("deep")).points, 2);
}

// The message, which names the catalogue.
template <class Call>
std::string gluck_text(Call&& call)
{
    // Only a Gluck is turned into text; another kind of exception passes through and fails the
    // test.
    try {
        call();
    } catch (const norv::Gluck& gluck) {
        return narrow(gluck.get_where()) + ": " + narrow(gluck.get_what());
    }
    return "<nothing thrown>";
}

TEST_F(StoreFiles, AskingPastTheCatalogueThrows)
{
    WriteStore(purchase(R"(Points="1")") + purchase(R"(Points="2")"));
    const StoreManager& store = StoreManager::Instance();
    EXPECT_EQ(store.GetPurchase(1).points, 2);
    EXPECT_EQ(gluck_text([&] { store.GetPurchase(2); }),
              "StoreManager::GetPurchase: No purchase 2 in data/store/store.xml");
    EXPECT_EQ(gluck_text([&] { store.GetPurchase(-1); }),
              "StoreManager::GetPurchase: No purchase -1 in data/store/store.xml");

    // A catalogue without purchases still loads. Only the lookups throw, FindPurchase included, as
    // it has no first entry to fall back on.
    WriteStore("<Other Points=\"1\"/>");
    const StoreManager& empty = StoreManager::Instance();
    EXPECT_EQ(empty.GetPurchaseCount(), 0);
    EXPECT_EQ(gluck_text([&] { empty.FindPurchase(norv::String("any")); }),
              "StoreManager::FindPurchase: No purchases in data/store/store.xml");
    EXPECT_EQ(gluck_text([&] { empty.GetPurchase(0); }),
              "StoreManager::GetPurchase: No purchase 0 in data/store/store.xml");
}

TEST_F(StoreFiles, BadCataloguesNameTheFile)
{
    struct Case {
        const char* store; // null: no file
        const char* what;
    };
    // Points must be present and be a whole number that fits an int, with nothing around it:
    // 2147483648 and -2147483649 are each one past the range. The last case shows that one bad
    // entry fails the whole catalogue, even after a good one.
    const Case cases[] = {
        {nullptr, "Resource not found"},
        {"<Store><Purchase Points=\"1\">", "error parsing resource"},
        {"<Store><Purchase Identifier=\"x\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"12abc\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"1.5\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"1e3\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\" 5\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"2147483648\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"-2147483649\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"99999999999999999999\"/></Store>", "Invalid number: Points"},
        {"<Store><Purchase Points=\"1\"/><Purchase Points=\"x\"/></Store>", "Invalid number: Points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store != nullptr ? c.store : "no file");
        if (c.store != nullptr)
            Write("data/store/store.xml", c.store);
        else
            Remove("data/store/store.xml");
        // These cases bypass WriteStore, so the reset is done here; without it Instance() could
        // return the manager already loaded and never read the file.
        StoreManager::Reset();
        ExpectBadResource([] { StoreManager::Instance(); }, "StoreManager::StoreManager", c.what,
                          "data/store/store.xml");
    }
}

} // namespace
