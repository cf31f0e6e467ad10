/*
 * Turns text into numbers strictly: text that is not a number as a whole, or does not fit, gives
 * nullopt. ParseFiniteFloat and ParseTruncatedInt share one floating-point parser and allow blanks
 * around the number, while ParseWholeInt takes an optional sign and digits, nothing else.
 */
#include "quobble/kit/number_text.h"

#include <cmath>
#include <cstdint>

#include "norv/core/number_parse.h"

namespace {

bool is_blank(char c)
{
    // The range from tab to carriage return also holds newline, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The text without the blanks around it.
void trim(const char*& first, const char*& last)
{
    while (first != last && is_blank(*first))
        ++first;
    while (last != first && is_blank(last[-1]))
        --last;
}

std::optional<double> parse_double(const norv::String& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    trim(first, last);
    // The parser consumes the character that stops it, so a number that
    // really is the whole text ends on a digit or a point and runs to the end.
    bool has_digit = false;
    for (const char* c = first; c != last; ++c)
        has_digit = has_digit || is_digit(*c);
    // The digit test comes first, so last[-1] is not read on empty text. It also turns away words
    // such as "inf".
    if (!has_digit || !(is_digit(last[-1]) || last[-1] == '.'))
        return std::nullopt;
    double value = 0;
    if (norv::convert::parse_double(first, last, &value) != last)
        return std::nullopt;
    return value;
}

} // namespace

bool IsBlankText(const norv::String& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    trim(first, last);
    return first == last;
}

std::optional<float> ParseFiniteFloat(const norv::String& text)
{
    const std::optional<double> value = parse_double(text);
    // Checked in both types: 1e300 is finite as a double but not as a float.
    if (!value || !std::isfinite(*value) || !std::isfinite(static_cast<float>(*value)))
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<int> ParseTruncatedInt(const norv::String& text)
{
    const std::optional<double> value = parse_double(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // Cut towards zero before the range test, so "-2.9" gives -2 and "2147483647.5" still fits as
    // 2147483647.
    const double whole = std::trunc(*value);
    if (whole < INT32_MIN || whole > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<int> ParseWholeInt(const norv::String& text)
{
    const char* c = text.data();
    const char* last = c + text.size();
    const bool negative = c != last && *c == '-';
    if (c != last && (*c == '-' || *c == '+'))
        ++c;
    if (c == last)
        return std::nullopt;
    std::int64_t value = 0;
    for (; c != last; ++c) {
        if (!is_digit(*c))
            return std::nullopt;
        value = value * 10 + (*c - '0');
        // Stopping here keeps the 64-bit value from overflowing on long input. One past the
        // maximum is let through, as it is valid with a minus sign: "-2147483648" passes, while
        // "2147483648" fails the test after the loop.
        if (value > std::int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
