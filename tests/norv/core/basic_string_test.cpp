/*
 * Checks the narrow and wide strings, which share one character buffer between copies, substrings
 * and split pieces until one of them writes. Many tests therefore look at data() as well as the
 * text: equal pointers prove sharing, different ones prove that a write took a private copy. The
 * usual pattern is to make a sharer, write through one string and then read the others again.
 * Further tests cover searching, splitting and positions past the end, conversion between UTF-8
 * and UTF-16, and releasing shared copies on several threads.
 */
#include "norv/core/basic_string.h"

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/code_page.h"
#include "plain_text.h"

namespace norv {
namespace {

std::vector<std::string> texts(const std::vector<String>& pieces)
{
    std::vector<std::string> out;
    for (const String& piece : pieces)
        out.push_back(text(piece));
    return out;
}

TEST(BasicString, EmptyStringsShareOneStaticBuffer)
{
    const String a;
    String b("x");
    // Without a count, erase removes everything from the position on, so b becomes empty after
    // having had text.
    b.erase(0);
    const String c = String("abc").substr(3);
    EXPECT_EQ(a.data(), String().data());
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(c.empty());
    // Many empties come and go; the shared buffer must survive them all.
    for (int i = 0; i < 100000; ++i)
        String discarded;
    EXPECT_EQ(a.data(), String().data());
    EXPECT_EQ(*String().c_str(), '\0');
}

TEST(BasicString, CopiesAndWindowsShareUntilTheFirstWrite)
{
    String s("hello");
    const String copy(s);
    const String window = s.substr(1, 3);
    String assigned;
    assigned = s;
    EXPECT_EQ(copy.data(), s.data());
    // A substring is a window into the same buffer: "ell" starts one character after the start of
    // "hello".
    EXPECT_EQ(window.data(), s.data() + 1);
    EXPECT_EQ(assigned.data(), s.data());

    // The append must move s to a buffer of its own, because copy, window and assigned still read
    // the old one.
    s += "x";
    EXPECT_EQ(text(s), "hellox");
    EXPECT_EQ(text(copy), "hello");
    EXPECT_EQ(text(window), "ell");
    EXPECT_NE(s.data(), copy.data());

    String w = window;
    // In the shared buffer the character after "ell" is the "o" of "hello". Appending in place
    // would turn copy into "hell!".
    w += "!";
    EXPECT_EQ(text(w), "ell!");
    EXPECT_EQ(text(copy), "hello");
}

TEST(BasicString, SubstrClampsPositionAndLength)
{
    const String s("abc");
    EXPECT_EQ(text(s.substr(1)), "bc");
    // Only two characters remain after position 1, so a length of 100 is cut to 2.
    EXPECT_EQ(text(s.substr(1, 100)), "bc");
    EXPECT_TRUE(s.substr(7, 2).empty());
}

TEST(BasicString, WindowGetsItsOwnTerminatorWithoutTouchingItsSharers)
{
    const String s("hello");
    String window = s.substr(0, 2);
    // In the shared buffer "he" is followed by "l" and not by a terminator. Writing a zero there
    // would cut s short, so c_str() has to give the window its own characters first.
    EXPECT_STREQ(window.c_str(), "he");
    EXPECT_STREQ(String(s).c_str(), "hello");
}

TEST(BasicString, AppendingAStringToItselfDoublesIt)
{
    String s("ab");
    // The source is the buffer being grown, so its characters and its length must be taken before
    // the append changes them.
    s += s;
    EXPECT_EQ(text(s), "abab");
    // Characters 1 and 2 of "abab" are "ba", so doubling the window gives "baba". Here the source
    // is also shared with s, which must keep its text.
    String window = s.substr(1, 2);
    window += window;
    EXPECT_EQ(text(window), "baba");
    EXPECT_EQ(text(s), "abab");
}

TEST(BasicString, RepeatedAppendsGrowAndKeepTheText)
{
    String s;
    std::string expected;
    // The numbers 0 to 999 add up to 10 + 180 + 2700 = 2890 characters, added at most three at a
    // time, so the buffer has to grow many times.
    for (int i = 0; i < 1000; ++i) {
        s.append_int(i);
        expected += std::to_string(i);
    }
    EXPECT_EQ(text(s), expected);
    EXPECT_STREQ(s.c_str(), expected.c_str());
}

TEST(BasicString, NumbersAppendAsTheCLocaleFormatsThem)
{
    String s("v=");
    s += 0.5;
    s += " ";
    s.append_int(-7);
    s += " ";
    // A large double takes the exponent form, as printf's %g would write it, and not a 1 with
    // twenty zeros.
    s += 1e20;
    EXPECT_EQ(text(s), "v=0.5 -7 1e+20");
}

TEST(BasicString, ConcatenationLeavesOperandsAlone)
{
    const String a("ab");
    const String b("cd");
    EXPECT_EQ(text(a + b), "abcd");
    EXPECT_EQ(text(a + "x"), "abx");
    EXPECT_EQ(text("x" + b), "xcd");
    EXPECT_EQ(text(a), "ab");
    EXPECT_EQ(text(b), "cd");
}

TEST(BasicString, FormatCutsLongResultsAt511Characters)
{
    EXPECT_EQ(text(String::format("%d-%s", 7, "x")), "7-x");
    const std::string long_text(600, 'q');
    const String cut = String::format("%s", long_text.c_str());
    // The cut is silent: the first 511 of the 600 characters come back and nothing reports the
    // loss.
    EXPECT_EQ(cut.size(), 511u);
    EXPECT_EQ(text(cut), long_text.substr(0, 511));
}

TEST(BasicString, FindAndRfind)
{
    const String s("abcabc");
    struct Case {
        const char* needle;
        String::size_type pos;
        String::size_type find;
        String::size_type rfind;
    };
    // find looks for a match starting at pos or later, rfind for the last one starting at pos or
    // earlier. In "abcabc", "bc" starts at 1 and 4, so from position 2 find gives 4 and rfind
    // gives 1. An empty needle matches at pos itself.
    const Case cases[] = {
        {"bc", 0, 1, String::npos},
        {"bc", 6, String::npos, 4},
        {"bc", 2, 4, 1},
        {"", 2, 2, 2},
        {"abcabcx", 0, String::npos, String::npos},
        {"zz", 0, String::npos, String::npos},
        {"c", 6, String::npos, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.needle) + " at " + std::to_string(c.pos));
        const auto n = std::char_traits<char>::length(c.needle);
        EXPECT_EQ(s.find(c.needle, c.pos, n), c.find);
        EXPECT_EQ(s.rfind(c.needle, c.pos, n), c.rfind);
    }
    // npos is smaller than the largest 32-bit value, so code must compare with String::npos and
    // not with -1 or std::string::npos.
    EXPECT_EQ(String::npos, 0x3fffffffu);
}

TEST(BasicString, EqualityAndOrder)
{
    EXPECT_TRUE(String("ab") == String("ab"));
    EXPECT_TRUE(String("ab") == "ab");
    EXPECT_TRUE(String("ab") != "abc");
    // When one text is the start of the other, the shorter one sorts first.
    EXPECT_TRUE(String("ab") < String("abc"));
    EXPECT_FALSE(String("abc") < String("ab"));
    EXPECT_TRUE(String("a") < String("b"));
    // Bytes compare unsigned: UTF-8 lead bytes sort after ASCII.
    EXPECT_TRUE(String("z") < String("\xc3\xa9"));
    EXPECT_FALSE(String("ab") < String("ab"));
}

TEST(BasicString, EraseAndResize)
{
    String s("abcdef");
    const String before(s);
    // Removes "bc". The string before shares the buffer, so the remaining characters must not be
    // moved within it.
    s.erase(1, 2);
    EXPECT_EQ(text(s), "adef");
    EXPECT_EQ(text(before), "abcdef");
    s.erase(2);
    EXPECT_EQ(text(s), "ad");
    s.resize(4, '-');
    EXPECT_EQ(text(s), "ad--");
    s.resize(1);
    EXPECT_EQ(text(s), "a");
    // Shrinking must also put the terminator at the new end, or c_str() would still show the old
    // characters.
    EXPECT_STREQ(s.c_str(), "a");
}

TEST(BasicString, AssignmentFromText)
{
    String s("old text");
    const String shared(s);
    s = "new";
    EXPECT_EQ(text(s), "new");
    EXPECT_EQ(text(shared), "old text");
    // The source is s's own "ew", so the old buffer must not be released or overwritten before
    // those characters are taken.
    s = s.data() + 1; // from its own characters
    EXPECT_EQ(text(s), "ew");
}

TEST(BasicString, SplitByCharacterSet)
{
    const auto bar = to_char_vector(String("|"));
    struct Case {
        std::vector<char> set;
        const char* text;
        std::vector<std::string> pieces;
    };
    // Any one character of the set separates. An empty piece between or before separators is kept,
    // but nothing is added after a trailing one: "a||b|" gives "a", "" and "b". Empty text gives
    // no pieces, and an empty set leaves the text whole.
    const Case cases[] = {
        {bar, "a||b|", {"a", "", "b"}},
        {bar, "|a", {"", "a"}},
        {bar, "", {}},
        {to_char_vector(String(",;")), "1,2;3", {"1", "2", "3"}},
        {{}, "whole", {"whole"}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts(split(c.set, String(c.text))), c.pieces);
    }
}

TEST(BasicString, SplitByDelimiterString)
{
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    // Unlike the split by a character set, this one keeps the empty piece after a trailing
    // delimiter and gives one empty piece for empty text. The delimiter matches as a whole, so
    // "::::" holds two of them with an empty piece between. An empty delimiter gives no pieces.
    const Case cases[] = {
        {"a|b|", "|", {"a", "b", ""}},
        {"", "|", {""}},
        {"a::b::::c", "::", {"a", "b", "", "c"}},
        {"abc", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " by " + c.delimiter);
        EXPECT_EQ(texts(split(String(c.text), String(c.delimiter))), c.pieces);
    }
    const String source("left|right");
    const auto pieces = split(source, String("|"));
    // "right" begins at offset 5 of "left|right", so the pieces are windows and not copies.
    EXPECT_EQ(pieces[1].data(), source.data() + 5);
}

// A piece of "left|right" shares the source's buffer until its first write,
// which must take a private copy: "left" += "!" in place would overwrite the
// "|r" its sharers still read.
TEST(BasicString, DelimiterSplitPiecesDetachOnTheirFirstWrite)
{
    struct Case {
        const char* write;
        std::size_t piece;
        std::function<void(String&)> apply;
        const char* expected;
    };
    // Asking for a terminated text counts as a write too: "left" is followed by "|" in the shared
    // buffer, and the terminator would have to go there. The non-const begin() must likewise
    // detach before it hands out a character that can be changed.
    const Case cases[] = {
        {"append", 0, [](String& s) { s += "!!"; }, "left!!"},
        {"change a character", 1, [](String& s) { s.begin()[0] = 'R'; }, "Right"},
        {"erase", 1, [](String& s) { s.erase(0, 2); }, "ght"},
        {"terminate", 0, [](String& s) { EXPECT_STREQ(s.c_str(), "left"); }, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        const String source("left|right");
        std::vector<String> pieces = split(source, String("|"));
        ASSERT_EQ(pieces.size(), 2u);
        const std::size_t other = 1 - c.piece;
        const char* const shared[] = {source.data(), source.data() + 5};
        // The piece must share at this point, or the check below for a changed pointer would prove
        // nothing.
        ASSERT_EQ(pieces[c.piece].data(), shared[c.piece]);

        c.apply(pieces[c.piece]);
        EXPECT_EQ(text(pieces[c.piece]), c.expected);
        EXPECT_NE(pieces[c.piece].data(), shared[c.piece]);
        EXPECT_EQ(text(source), "left|right");
        EXPECT_EQ(text(pieces[other]), other == 0 ? "left" : "right");
        EXPECT_EQ(pieces[other].data(), shared[other]) << "the untouched piece still shares";
    }
}

TEST(WString, CompareEraseInsertReplace)
{
    const WString abc(u"abc");
    // The first three characters, "abc", are longer than "ab" and so sort after it. The results
    // are exactly 1, -1 or 0, not just any value of that sign.
    EXPECT_EQ(abc.compare(0, 3, u"ab", 2), 1);
    EXPECT_EQ(abc.compare(0, 3, u"abd", 3), -1);
    EXPECT_EQ(abc.compare(0, 3, u"abc", 3), 0);
    // Only two characters follow position 1, so the count of 10 is cut and "bc" equals "bc".
    EXPECT_EQ(abc.compare(1, 10, u"bc", 2), 0);

    WString s(u"Hello %s!");
    const WString shared(s);
    // No length is passed: replace takes out two characters, the size of "%s", whatever the size
    // of the new text.
    s.replace(s.find(u"%s"), WString(u"world"));
    EXPECT_TRUE(s == u"Hello world!");
    EXPECT_TRUE(shared == u"Hello %s!");

    WString t(u"abcdef");
    // Removes "bc" and returns the place where the text goes on, now the "d" at index 1.
    char16_t* at = t.erase(t.data() + 1, t.data() + 3);
    EXPECT_TRUE(t == u"adef");
    EXPECT_EQ(*at, u'd');
    // t is "adef" here, so the range is its own "ef", which goes in before "d". The insertion may
    // move the buffer, so only the returned pointer can be used afterwards; it marks the first
    // inserted character.
    at = t.insert(t.data() + 1, t.data() + 2, t.data() + 4); // from itself
    EXPECT_TRUE(t == u"aefdef");
    EXPECT_EQ(at, t.data() + 1);
}

// Translated phrases need not hold the "%s" that find looks for, so npos and
// other positions past the end reach every member that takes one.
TEST(WString, PositionsPastTheEndMeanTheEnd)
{
    using size_type = WString::size_type;
    // Beyond the three characters of "abc" that each row starts with, yet not npos, so an ordinary
    // large position is tried as well.
    const size_type past = 9;
    struct Case {
        const char* call;
        std::function<std::u16string(WString&)> apply;
        std::u16string expected;
    };
    const auto text16 = [](const WString& s) { return std::u16string(s.begin(), s.end()); };
    // Writes past the end act at the end: replace and insert append, and erase has nothing to
    // remove. A replace at position 2 finds just one character to take out and gives "ab!". A
    // search differs: find past the end gives npos even for an empty needle, while rfind from npos
    // looks through the whole text.
    const Case cases[] = {
        {"replace at npos", [&](WString& s) { s.replace(s.find(u"%s"), WString(u"!")); return text16(s); }, u"abc!"},
        {"replace past the end", [&](WString& s) { s.replace(past, WString(u"!")); return text16(s); }, u"abc!"},
        {"replace at the last character", [&](WString& s) { s.replace(2, WString(u"!")); return text16(s); },
         u"ab!"},
        {"insert past the end",
         [&](WString& s) {
             const WString bang(u"!");
             const char16_t* at = s.insert(s.data() + past, bang.begin(), bang.end());
             EXPECT_EQ(at, s.data() + 3);
             return text16(s);
         },
         u"abc!"},
        {"erase a range past the end",
         [&](WString& s) {
             const char16_t* at = s.erase(s.data() + past, s.data() + past + 2);
             EXPECT_EQ(at, s.data() + 3);
             return text16(s);
         },
         u"abc"},
        {"erase a range running past the end",
         [&](WString& s) {
             s.erase(s.data() + 1, s.data() + past);
             return text16(s);
         },
         u"a"},
        {"erase a reversed range", [&](WString& s) { s.erase(s.data() + 2, s.data() + 1); return text16(s); }, u"abc"},
        {"erase at npos", [&](WString& s) { return text16(s.erase(WString::npos, 2)); }, u"abc"},
        {"substr past the end", [&](WString& s) { return text16(s.substr(past, 2)); }, u""},
        {"find past the end", [&](WString& s) { return s.find(u"", past) == WString::npos ? u"npos" : u"found"; },
         u"npos"},
        {"rfind from npos", [&](WString& s) { return s.rfind(WString(u"c")) == 2 ? u"2" : u"other"; }, u"2"},
        {"compare past the end", [&](WString& s) { return s.compare(past, 2, u"", 0) == 0 ? u"equal" : u"differ"; },
         u"equal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        WString s(u"abc");
        // A second owner makes each writing row detach first. The clamped position must then be
        // applied to the new buffer, and this copy must still read "abc".
        const WString shared(s);
        EXPECT_EQ(c.apply(s), c.expected);
        EXPECT_TRUE(shared == u"abc");
    }
}

TEST(CodePage, NonAsciiTextRoundTrips)
{
    // The literal is split before "e" because a hex escape takes in all the hex digits that
    // follow, and "e" is one. The last character needs four bytes in UTF-8 and a surrogate pair in
    // UTF-16.
    const String original("Gr\xc3\xbc\xc3\x9f" "e, \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
    WString wide;
    ASSERT_TRUE(convert::to_wide(original, wide));
    EXPECT_TRUE(wide == u"Grüße, 日本 \U0001F600");
    String back;
    ASSERT_TRUE(convert::to_narrow(wide, back));
    EXPECT_TRUE(back == original);

    // assign_wide must replace the "x", whereas the append below must keep what is already there.
    String narrow("x");
    ASSERT_TRUE(narrow.assign_wide(wide.begin(), wide.end()));
    EXPECT_TRUE(narrow == original);
    WString appended(u"> ");
    ASSERT_TRUE(appended.append(original));
    EXPECT_TRUE(appended == u"> Grüße, 日本 \U0001F600");
}

TEST(CodePage, InvalidTextFailsAndLeavesNothingBehind)
{
    // The conversions differ on failure: to_wide and assign_wide leave their target empty, even
    // after valid leading characters, while append leaves the target as it was.
    WString wide(u"kept?");
    EXPECT_FALSE(convert::to_wide(String("ab\xff"), wide));
    EXPECT_TRUE(wide.empty());
    const char16_t lone_surrogate[] = {u'a', 0xd800, u'b'};
    String narrow("kept?");
    EXPECT_FALSE(narrow.assign_wide(lone_surrogate, lone_surrogate + 3));
    EXPECT_TRUE(narrow.empty());
    WString appended(u"keep");
    // 0xc3 begins a two-byte character whose second byte is absent.
    EXPECT_FALSE(appended.append(String("\xc3")));
    EXPECT_TRUE(appended == u"keep");
}

TEST(BasicString, CopiesMayBeReleasedOnAnotherThread)
{
    const String shared("shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each round takes a share of the buffer and gives it up again at the append, 40000 times
        // over four threads. A lost count would free the buffer too early or change the text that
        // shared still reads.
        threads.emplace_back([&shared] {
            for (int i = 0; i < 10000; ++i) {
                String copy(shared);
                copy += "!";
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(text(shared), "shared between threads");
}

} // namespace
} // namespace norv
