/*
 * Runs FormatNumber over a table of ints on both sides of each new comma and at both ends of the
 * int range.
 */
#include "quobble/kit/format_number.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(FormatNumber, GroupsThreeDigitsFromTheRight)
{
    struct Case {
        int value;
        const char* text;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int; its
    // digits cannot be had by negating it either.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
        // The sign stays in front of the digits.
        {-100, "-100"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        const norv::String text = FormatNumber(c.value);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text) << c.value;
    }
}

} // namespace
