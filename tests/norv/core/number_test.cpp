/*
 * Checks the conversions between numbers and text, for char and char16_t. The parsers take a range
 * and a target, return the position after what they consumed or null on failure, and differ in
 * which failures still write the target; tables of cases pin down value and position together. The
 * formatters must agree with printf's %d and %g. The checks sit in plain functions so that the
 * same tables can run twice, once in the starting locale and once under one with a decimal comma,
 * which must change nothing.
 */
#include "norv/core/number_format.h"
#include "norv/core/number_parse.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "norv/core/basic_string.h"
#include "norv/core/log.h"

namespace norv::convert {
namespace {

// Negative, so it cannot be mistaken for a count of consumed characters.
constexpr std::ptrdiff_t no_number = -1;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr float inf_f = std::numeric_limits<float>::infinity();

// A parse of `text` into a target that held `untouched` beforehand.
template <class T, class C>
struct ParseCase {
    std::basic_string_view<C> text;
    T value;
    // Characters up to the returned position, or no_number for null.
    std::ptrdiff_t consumed;
};

// Put into the target before a parse. No successful case expects 777, so finding it afterwards
// means the parser wrote nothing, whereas a 0 means it wrote and then failed.
template <class T>
constexpr T untouched = static_cast<T>(777);

std::string printable(std::string_view text)
{
    return std::string(text);
}

// Non-ASCII units are shown by their code, which keeps blanks such as U+3000 visible in a failure
// message. The longest form, "<U+FFFF>", takes eight characters and fits the buffer.
std::string printable(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        char unit[16];
        std::snprintf(unit, sizeof unit, c < 0x80 ? "%c" : "<U+%04X>", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

// Copies each char into one unit, which is right only for ASCII; a UTF-8 sequence would be torn
// into separate units.
std::u16string widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

template <class T, class C>
void expect_parses(const C* (*parse)(const C*, const C*, T*), std::initializer_list<ParseCase<T, C>> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + printable(c.text) + "\"");
        T target = untouched<T>;
        const C* first = c.text.data();
        const C* next = parse(first, first + c.text.size(), &target);
        // Null is sorted out before the subtraction, since a distance from a null pointer has no
        // meaning.
        EXPECT_EQ(next == nullptr ? no_number : next - first, c.consumed);
        EXPECT_EQ(target, c.value);
    }
}

void check_int_grammar()
{
    // The character that stops the number is consumed too: "12abc" gives 3 and "12" gives 2. In
    // the line of blanks, six blanks, "-17" and the semicolon make 10. Values wrap modulo 2^32:
    // 99999999999 - 23 * 4294967296 = 1215752191. The text "\xa0" "5" is split so that the 5 does
    // not become part of the hex escape.
    expect_parses<std::int32_t, char>(parse_int, {
        {"12abc", 12, 3},
        {"12", 12, 2},
        {"+5", 5, 2},
        {" \t\n\v\f\r-17;", -17, 10},
        {"1 2", 1, 2},
        // A sign with something after it: the target is written, 0.
        {"abc", 0, no_number},
        {"- 5", 0, no_number},
        {"\xa0" "5", 0, no_number},
        // Nothing after the blanks or the sign: untouched.
        {"", untouched<int>, no_number},
        {"   ", untouched<int>, no_number},
        {"-", untouched<int>, no_number},
        {"  +", untouched<int>, no_number},
        // Wrapping in 32 bits.
        {"2147483647", 2147483647, 10},
        {"2147483648", std::numeric_limits<int>::min(), 10},
        {"-2147483648", std::numeric_limits<int>::min(), 11},
        {"99999999999", 1215752191, 11},
        {"-99999999999", -1215752191, 12},
    });
}

TEST(IntegerParse, IntReadsSignAndDigitsAndConsumesTheStoppingCharacter)
{
    check_int_grammar();
}

TEST(IntegerParse, ShortWrapsInSixteenBits)
{
    // Wraps modulo 2^16: 70000 - 65536 = 4464, and 32768 becomes -32768. The failure rules are
    // those of the int parser: "x" writes 0, a lone blank writes nothing.
    expect_parses<std::int16_t, char>(parse_short, {
        {"12,", 12, 3},
        {"-32768", -32768, 6},
        {"32768", -32768, 5},
        {"70000", 4464, 5},
        {"-70000", -4464, 6},
        {"x", 0, no_number},
        {" ", untouched<std::int16_t>, no_number},
    });
}

TEST(IntegerParse, UnsignedTakesPlusButNotMinus)
{
    // A minus counts as an ordinary character that is no digit, so "-5" writes 0 and fails. One
    // past the maximum, 4294967296, wraps to 0.
    expect_parses<std::uint32_t, char>(parse_unsigned, {
        {"+5", 5, 2},
        {"-5", 0, no_number},
        {"4294967295", 4294967295u, 10},
        {"4294967296", 0, 10},
        {"+", untouched<std::uint32_t>, no_number},
        {"", untouched<std::uint32_t>, no_number},
    });
}

void check_int_wide_grammar()
{
    expect_parses<std::int32_t, char16_t>(parse_int_wide, {
        {u"-12x", -12, 4},
        {u"\u3000\u2028\u1680 7", 7, 5},
        {u"2147483648", std::numeric_limits<int>::min(), 10},
        // No-break spaces bind; they are not blanks.
        {u"\u00a07", 0, no_number},
        {u"\u20077", 0, no_number},
        {u"\u202f7", 0, no_number},
        {u"\u2000\u200a", untouched<int>, no_number},
        {u"+", untouched<int>, no_number},
    });
}

TEST(IntegerParse, WideTextHasItsOwnBlanks)
{
    check_int_wide_grammar();
}

// Expected reals follow the grammar's own arithmetic: each fraction digit adds
// digit x scale, and the scale is 0.1 multiplied by 0.1 again for every digit.
void check_double_grammar()
{
    // The exponent is read like an integer, blanks included, so "1e 3" is 1000 with 4 characters
    // consumed. A second point merely ends the number: "1.2.3" gives 1.2 and consumes 4. A failing
    // mantissa writes 0, while a failing exponent leaves the target alone, although the digits
    // before it were fine.
    expect_parses<double, char>(parse_double, {
        {".5", 0.5, 2},
        {"5.", 5, 2},
        {"-.5,", -0.5, 4},
        {"1e3", 1000, 3},
        {"2.5E-1", 0.25, 6},
        {"1e 3", 1000, 4},
        {"1.5,2", 1.5, 4},
        {"12abc", 12, 3},
        {"1.2.3", 1.2, 4},
        {"0.3", 3 * 0.1, 3},
        {"1.7", 1 + 7 * 0.1, 3},
        {"0.05", 5 * (0.1 * 0.1), 4},
        {"abc", 0, no_number},
        {".", 0, no_number},
        // An exponent that reads no number fails the whole parse.
        {"1e", untouched<double>, no_number},
        {"1e+", untouched<double>, no_number},
        {"1ex", untouched<double>, no_number},
        {"", untouched<double>, no_number},
        {"  ", untouched<double>, no_number},
        {"-", untouched<double>, no_number},
    });
}

TEST(RealParse, DoubleFollowsTheEngineArithmetic)
{
    // Not the nearest double: the grammar's value is one step above it.
    ASSERT_NE(3 * 0.1, 0.3);
    // The assertion above makes sure that the table's 0.3 case really tells the grammar's
    // arithmetic from a correctly rounded parse.
    check_double_grammar();
}

void check_float_grammar()
{
    // 16777217 is 2^24 + 1, which a float cannot hold, and becomes 2^24. 1e39 lies beyond the
    // largest float, about 3.4e38, and becomes infinity rather than a failure.
    expect_parses<float, char>(parse_float, {
        {".5", 0.5f, 2},
        {"2.5E-1", 0.25f, 6},
        {"1e-3", 1.0f * static_cast<float>(1.0L / 1000), 4},
        {"-12.5 ", -12.5f, 6},
        // Single precision throughout: 0.1f times the digit, 0.1f x 0.1f
        // rounded to float as the next scale, the sum stored as a float.
        {"0.9", 9 * 0.1f, 3},
        {"0.05", 5 * (0.1f * 0.1f), 4},
        {"16777217", 16777216.0f, 8},
        {"1e39", inf_f, 4},
        {"1e", untouched<float>, no_number},
    });
}

TEST(RealParse, FloatWorksInSinglePrecisionAtEveryStep)
{
    // 0.9 and 0.05 come out one float above the nearest one.
    ASSERT_NE(9 * 0.1f, 0.9f);
    ASSERT_NE(5 * (0.1f * 0.1f), 0.05f);
    check_float_grammar();
}

void check_wide_real_grammar()
{
    // The no-break space ends "0.3" and is consumed as its stopping character, but in front of a
    // digit it is no blank and fails the parse.
    expect_parses<double, char16_t>(parse_double_wide, {
        {u"\u3000-2.5e1", -25, 7},
        {u"0.3\u00a0", 3 * 0.1, 4},
        {u"\u00a01", 0, no_number},
        {u"1e", untouched<double>, no_number},
    });
    expect_parses<float, char16_t>(parse_float_wide, {
        {u" 0.9;", 9 * 0.1f, 5},
        {u"\u2003", untouched<float>, no_number},
    });
}

TEST(RealParse, WideTextReadsTheSameGrammar)
{
    check_wide_real_grammar();
}

TEST(RealParse, HugeExponentsSaturateInsteadOfWrapping)
{
    // The exponent must not wrap as the integer parser does. "2e-2147483648" holds the lowest
    // 32-bit value, whose negation does not fit in 32 bits.
    expect_parses<double, char>(parse_double, {
        {"1e999999999", inf, 11},
        {"-1e999999999", -inf, 12},
        {"1e-999999999", 0, 12},
        // 0 x 10^huge is 0, not NaN.
        {"0e999999999", 0, 11},
        // 2^32 + 1 would wrap to an exponent of 1.
        {"1e4294967297", inf, 12},
        {"1e-4294967297", 0, 13},
        {"2e-2147483648", 0, 13},
    });
    // 1e-50 lies below the smallest float above zero, about 1.4e-45, and becomes 0.
    expect_parses<float, char>(parse_float, {
        {"1e999999999", inf_f, 11},
        {"1e-50", 0, 5},
        {"0e99999999999", 0, 13},
    });
}

TEST(RealParse, AnySingleSeparatorEndsANumber)
{
    // Each parse swallows one separator and the next one skips leading blanks, so "1  2  3" reads
    // the same as "1,2,3". Two commas in a row would not, because a comma is no blank.
    for (const std::string_view text : {"1 2 3", "1,2,3", "1  2  3", "\t1;2\n 3", "1.0e0,2.,3"}) {
        SCOPED_TRACE(text);
        const char* p = text.data();
        const char* const last = p + text.size();
        for (const double expected : {1.0, 2.0, 3.0}) {
            double value = 0;
            p = parse_double(p, last, &value);
            // Must stop the test: the returned position is where the next round starts reading.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(value, expected);
        }
        EXPECT_EQ(p, last);
    }
}

struct FormatCase {
    double value;
    const char* text;
};

// The %g rules with six significant digits: scientific form for exponents below -4 or from 6
// upwards, trailing zeros dropped. So 100000 stays plain and 1e6 does not. 999999.5 rounds up to
// seven places and therefore prints as "1e+06".
constexpr FormatCase double_formats[] = {
    {0.5, "0.5"},
    {1e20, "1e+20"},
    {100000, "100000"},
    {1e6, "1e+06"},
    {999999.5, "1e+06"},
    {123456789, "1.23457e+08"},
    {0.0001, "0.0001"},
    {1e-5, "1e-05"},
    {-2.5e-300, "-2.5e-300"},
    {0, "0"},
    {-0.0, "-0"},
    {0.1 + 0.2, "0.3"},
    {inf, "inf"},
    {-inf, "-inf"},
};

void check_formatting()
{
    for (const auto& c : double_formats) {
        SCOPED_TRACE(c.text);
        char buffer[number_buffer_size];
        // The returned length leaves out the terminating null, which is nevertheless written.
        EXPECT_EQ(format_double(buffer, c.value), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);

        char16_t wide[number_buffer_size];
        const int n = format_double_wide(wide, c.value);
        // The view is cut at the returned length, and the terminator is checked separately after
        // it.
        EXPECT_EQ(std::u16string_view(wide, static_cast<std::size_t>(n)), widen(c.text));
        EXPECT_EQ(wide[n], u'\0');
    }

    // Widened to double first: the float nearest 0.1 still prints as 0.1.
    const std::pair<float, const char*> float_formats[] = {
        {0.5f, "0.5"}, {0.1f, "0.1"}, {-3.0f, "-3"}, {16777217.0f, "1.67772e+07"}, {1e-5f, "1e-05"}, {2.5e-40f, "2.5e-40"},
    };
    for (const auto& [value, text] : float_formats) {
        SCOPED_TRACE(text);
        char buffer[number_buffer_size];
        EXPECT_EQ(format_float(buffer, value), static_cast<int>(std::strlen(text)));
        EXPECT_STREQ(buffer, text);
    }

    char buffer[number_buffer_size];
    // The lowest int is the edge case: its magnitude, 2147483648, does not fit in an int, and its
    // 11 characters are the longest an int can need.
    EXPECT_EQ(format_int(buffer, std::numeric_limits<int>::min()), 11);
    EXPECT_STREQ(buffer, "-2147483648");
    EXPECT_EQ(format_int(buffer, 0), 1);
    EXPECT_STREQ(buffer, "0");
    EXPECT_EQ(format_unsigned(buffer, 4294967295u), 10);
    EXPECT_STREQ(buffer, "4294967295");

    char16_t wide[number_buffer_size];
    EXPECT_EQ(format_int_wide(wide, -42), 3);
    EXPECT_EQ(std::u16string_view(wide), u"-42");
}

TEST(NumberFormat, PrintsAsPercentDAndPercentG)
{
    check_formatting();
}

TEST(NumberFormat, AgreesWithPrintfInTheCLocale)
{
    // printf follows the locale's decimal mark, so it is a fair reference only while the C locale
    // is in force.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Values on the edges of rounding: 9.9999994e-5 rounds up to 0.0001 at six digits, which also
    // moves it from scientific to plain form. The smallest and largest doubles and NaN are covered
    // too.
    const double more[] = {1.0 / 3, 2.0 / 3, 0.000123456789, 4.9999995, 9.9999994e-5, 123456.5, 1234567.0,
                           5e-324, 1.7976931348623157e308, std::numeric_limits<double>::quiet_NaN()};
    auto expect_like_printf = [](double value) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", value);
        char buffer[number_buffer_size];
        format_double(buffer, value);
        EXPECT_STREQ(buffer, expected);
    };
    for (const auto& c : double_formats)
        expect_like_printf(c.value);
    for (const double value : more)
        expect_like_printf(value);
}

// The grammars and formats run again under a locale whose decimal mark is a
// comma; neither may notice it.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because later calls to setlocale may overwrite the text behind the
        // returned pointer.
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                                 "es_ES.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "de_DE", "fr_FR"}) {
            // A locale that exists may still use a point, so its decimal mark is checked as well
            // before it is accepted.
            if (std::setlocale(LC_ALL, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
                return;
        }
        // A rejected candidate may still be in force here, so the saved locale is put back before
        // skipping.
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed (e.g. generate de_DE.UTF-8 with "
                        "locale-gen or localedef)";
    }
    // The locale belongs to the whole process; left changed, it would reach the tests that run
    // afterwards.
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(CommaLocale, ParsingAndFormattingIgnoreIt)
{
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    // Proves that the comma is really in force; otherwise the checks below would pass without
    // testing anything.
    ASSERT_STREQ(printed, "0,5");

    check_int_grammar();
    check_int_wide_grammar();
    check_double_grammar();
    check_float_grammar();
    check_wide_real_grammar();
    check_formatting();
}

// Keeps what reaches it, to see the text the log makes of a number.
class TextLog : public logs::Log {
public:
    // Appends, since one chain of << may arrive in several pieces.
    void write(const char* first, const char* last) override { text.append(first, last); }
    void on_notice() override {}
    void on_error() override {}
    void on_warning() override {}

    std::string text;
};

std::string text_of(const String& s)
{
    return std::string(s.begin(), s.end());
}

TEST_F(CommaLocale, EngineTextOfNumbersKeepsThePoint)
{
    char buffer[32];
    const int length = format_to_buffer(buffer, sizeof buffer, "%g;%.1f", 0.5, 2.5);
    String appended("x=");
    appended += 0.5;
    appended += 2.5;
    TextLog log;
    log << 0.5 << " " << 2.5;

    // One row for each route by which a number becomes text. Two doubles appended without a
    // separator give "x=0.52.5". A length that is not positive is turned into an empty string,
    // because as an unsigned size a negative one would be huge.
    const struct {
        const char* where;
        std::string made;
        const char* expected;
    } cases[] = {
        {"String::format %g", text_of(String::format("%g", 0.5)), "0.5"},
        {"String::format %g %f", text_of(String::format("%g %f", 2.5, 0.5)), "2.5 0.500000"},
        {"format_to_buffer", std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0), "0.5;2.5"},
        {"String += double", text_of(appended), "x=0.52.5"},
        {"log << double", log.text, "0.5 2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.made, c.expected);
    }
}

} // namespace
} // namespace norv::convert
