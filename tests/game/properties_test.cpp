/*
 * Loads property bags from XML text, asks them for numbers and booleans, and saves them again to
 * compare the exact bytes. A number asked for is cached in the bag, and the cache turns back into
 * text when the bag is saved or loaded into again. The order of queries, loads and saves therefore
 * changes the result, and tests that need a clean state start with a new bag.
 */
#include "game/properties.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "game_test_support.h"
#include "norv/xml/stream_writer.h"

namespace game {
namespace {

using norv::xml::testing_support::load;

// The text is inserted as it is, so callers pass complete, well-formed elements.
std::string bag(const std::string& properties)
{
    return "<Properties>" + properties + "</Properties>";
}

// The bytes are copied out while the writer still lives, so write_element must have put everything
// into the stream by then.
std::string save(Properties& properties)
{
    norv::xml::testing_support::MemoryOutputStream out;
    norv::xml::StreamWriter writer(out);
    writer.write_element("Properties", properties);
    return out.bytes;
}

// The default is 9 because no readable case yields it. 1e39 fits a double and is limited to
// INT_MAX, but 1e999 is too large even for a double and counts as no number, like abc.
TEST(PropertiesTest, NumbersAreTruncatedTowardZeroAndLimitedToInt)
{
    norv::xml::testing_support::ensure_log();
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"2.9", 2}, {"-2.9", -2}, {"7", 7}, {"1e39", INT_MAX}, {"-1e39", INT_MIN}, {"1e999", 9}, {"abc", 9},
    };
    for (const auto& c : cases) {
        // A new bag each time, as a number cached by one case would answer for the next.
        Properties properties;
        ASSERT_TRUE(load(bag(std::string("<Property Name='n' Value='") + c.value + "'/>"), properties, "Properties"));
        EXPECT_EQ(properties.GetInt("n", 9), c.expected) << c.value;
    }
}

// Each text is asked for twice with opposite defaults. For "1" the answers are false and then
// true, so the word is not understood and the first answer was not kept.
TEST(PropertiesTest, BooleansTakeOnlyTheSixWordsAndAreNotCached)
{
    norv::xml::testing_support::ensure_log();
    const struct {
        const char* value;
        bool with_default_false;
        bool with_default_true;
    } cases[] = {
        {"true", true, true},   {"True", true, true},    {"TRUE", true, true},   {"false", false, false},
        {"False", false, false}, {"FALSE", false, false}, {"1", false, true},      {"yes", false, true},
    };
    for (const auto& c : cases) {
        Properties properties;
        ASSERT_TRUE(load(bag(std::string("<Property Name='b' Value='") + c.value + "'/>"), properties, "Properties"));
        EXPECT_EQ(properties.GetBool("b", false), c.with_default_false) << c.value;
        EXPECT_EQ(properties.GetBool("b", true), c.with_default_true) << c.value;
    }
    Properties empty;
    EXPECT_TRUE(empty.GetBool("missing", true));
}

// The first query for a missing number stores its default, so x stays 5 when asked with 7. In
// memory z keeps its full precision; only the saved text is cut to six significant digits.
TEST(PropertiesTest, AQueriedDefaultIsCachedAndSavedAsGFormatsIt)
{
    Properties properties;
    EXPECT_EQ(properties.GetDouble("x", 5), 5);
    EXPECT_EQ(properties.GetDouble("x", 7), 5);
    EXPECT_EQ(properties.GetInt("y", 3), 3);
    EXPECT_EQ(properties.GetDouble("z", 1.0 / 3.0), 1.0 / 3.0);
    EXPECT_EQ(save(properties), "<Properties>\n"
                                "\t<Property Name=\"x\" Value=\"5\"/>\n"
                                "\t<Property Name=\"y\" Value=\"3\"/>\n"
                                "\t<Property Name=\"z\" Value=\"0.333333\"/>\n"
                                "</Properties>\n");
}

// Formatting the number anew would give 3.14159; all the digits survive because the text it was
// read from is kept.
TEST(PropertiesTest, ANumberReadFromItsTextIsSavedAsWritten)
{
    Properties properties;
    ASSERT_TRUE(load(bag("<Property Name='pi' Value='3.14159265358979'/><Property Name='word' Value='abc'/>"),
                     properties, "Properties"));
    EXPECT_DOUBLE_EQ(properties.GetDouble("pi", 0), 3.14159265358979);
    // A text that is no number is replaced by the default it gave.
    EXPECT_EQ(properties.GetDouble("word", 2.5), 2.5);
    EXPECT_EQ(save(properties), "<Properties>\n"
                                "\t<Property Name=\"pi\" Value=\"3.14159265358979\"/>\n"
                                "\t<Property Name=\"word\" Value=\"2.5\"/>\n"
                                "</Properties>\n");
}

TEST(PropertiesTest, CachedNumbersAreWrittenBackBeforeEachChildElement)
{
    norv::xml::testing_support::ensure_log();
    Properties properties;
    ASSERT_TRUE(load(bag("<Property Name='a' Value='1'/>"), properties, "Properties"));
    // So far this 4 exists only in the cache. The second load turns it into text, and so the later
    // query returns 4 and not its own default of 8.
    EXPECT_EQ(properties.GetDouble("fresh", 4), 4);
    // Reading more into the bag empties the cache: the written-back text
    // answers now, and a later Property replaces an earlier one.
    ASSERT_TRUE(load(bag("<Property Name='a' Value='2'/>"), properties, "Properties"));
    EXPECT_EQ(properties.GetDouble("fresh", 8), 4);
    EXPECT_EQ(properties.GetDouble("a", 0), 2);
}

TEST(PropertiesTest, ValuesKeepTheirCharacters)
{
    Properties properties;
    // Five characters in nine UTF-8 bytes. A hex escape runs on as long as hex digits follow; here
    // t, a space or a quote ends each one.
    ASSERT_TRUE(load(bag("<Property Name='t' Value='\xc3\xa9t\xc3\xa9 \xe2\x82\xac'/>"), properties, "Properties"));
    EXPECT_EQ(save(properties), "<Properties>\n\t<Property Name=\"t\" Value=\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac\"/>\n"
                                "</Properties>\n");
}

TEST(PropertiesTest, AnythingButPropertyElementsWithNameAndValueFailsTheLoad)
{
    norv::xml::testing_support::ensure_log();
    // In turn: an attribute on the root, a third attribute on a Property, a foreign element, and a
    // child inside a Property. The last three show that one bad element fails the whole load.
    const char* documents[] = {
        "<Properties Extra='1'/>",
        "<Properties><Property Name='a' Value='1' Other='2'/></Properties>",
        "<Properties><Other/></Properties>",
        "<Properties><Property Name='a' Value='1'><Property/></Property></Properties>",
    };
    for (const char* document : documents) {
        Properties properties;
        EXPECT_FALSE(load(document, properties, "Properties")) << document;
    }
}

} // namespace
} // namespace game
