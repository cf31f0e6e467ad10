/*
 * Checks the conversions between UTF-8 and UTF-16 and the ASCII lowercasing. Both conversions take
 * a begin and end pointer, replace the output string and report success, and on bad input they
 * return false and leave the output empty. Outputs start as "stale" so that appended or untouched
 * text shows up.
 */
#include "platform/text.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

struct RoundTrip {
    std::string utf8;
    std::u16string utf16;
};

TEST(Text, ConvertsBothWaysLosslessly)
{
    // The last case needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    const RoundTrip cases[] = {
        {"", u""},
        {"plain ASCII", u"plain ASCII"},
        {"Grüße, 日本", u"Grüße, 日本"},
        {"a\xF0\x9F\x98\x80z", std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00), u'z'}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::u16string wide = u"stale";
        ASSERT_TRUE(utf8_to_utf16(c.utf8.data(), c.utf8.data() + c.utf8.size(), wide));
        EXPECT_EQ(wide, c.utf16);
        std::string narrow = "stale";
        ASSERT_TRUE(utf16_to_utf8(wide.data(), wide.data() + wide.size(), narrow));
        EXPECT_EQ(narrow, c.utf8);
    }
}

TEST(Text, RejectsInvalidUtf8WithEmptyOutput)
{
    const std::string cases[] = {
        "ok\xC3",                // cut sequence
        "\xFF",                  // never a lead byte
        "\xC0\xAF",              // overlong "/"
        "\xED\xA0\x80",          // encoded surrogate
        "a\x80z",                // stray continuation byte
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(testing::PrintToString(bad));
        std::u16string out = u"stale";
        EXPECT_FALSE(utf8_to_utf16(bad.data(), bad.data() + bad.size(), out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(Text, RejectsUnpairedSurrogatesWithEmptyOutput)
{
    const std::u16string cases[] = {
        {u'a', char16_t(0xD83D)},            // high surrogate at the end
        {char16_t(0xD83D), u'b'},            // high surrogate before a plain unit
        {u'a', char16_t(0xDE00), u'b'},      // lone low surrogate
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index labels the case, since the text itself is not valid UTF-16.
        SCOPED_TRACE(i);
        const std::u16string& bad = cases[i];
        std::string out = "stale";
        EXPECT_FALSE(utf16_to_utf8(bad.data(), bad.data() + bad.size(), out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(Text, LowerAsciiLeavesOtherBytesAlone)
{
    // '@' and '[' are the neighbours of 'A' and 'Z' and catch a range that is off by one. The
    // literal is split before "E" because the hex escape would otherwise take the E as another
    // digit.
    std::string text = "@AZ[ Gr\xC3\x9C\xC3\x9F" "E \xC3\x84";
    lower_ascii(text.data(), text.data() + text.size());
    EXPECT_EQ(text, "@az[ gr\xC3\x9C\xC3\x9F" "e \xC3\x84");
}

} // namespace
} // namespace norv::platform
