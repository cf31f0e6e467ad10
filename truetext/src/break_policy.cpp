/*
 * Cuts text into tokens for line breaking: a newline, a run of spaces, or a stretch of other
 * characters whose length the policy chooses. tokenize moves one cursor through next_token, which
 * tries read_break first and asks word_length only when that fails, so word_length starts on a
 * character that is neither a newline nor a space. Every token is at least one character long, and
 * this is what ends the loop.
 */
#include "truetext/break_policy.h"

#include <algorithm>
#include <iterator>

namespace TrueText {

namespace {

// The character at i, or U+0000 past the end.
char16_t at(const std::u16string& text, std::size_t i)
{
    return i < text.size() ? text[i] : u'\0';
}

// A newline token or a run of spaces at the cursor; false for anything else.
bool read_break(const std::u16string& text, std::size_t& cursor, Token& token)
{
    const char16_t c = at(text, cursor);
    token.start = cursor;
    if (is_newline(c)) {
        token.newline = true;
        // "\r\n" is one break of length 2, while "\n\r" gives two newline tokens.
        token.length = c == u'\r' && at(text, cursor + 1) == u'\n' ? 2 : 1;
        cursor += token.length;
        return true;
    }
    if (!is_space_class(c))
        return false;
    token.space = true;
    std::size_t end = cursor;
    // U+0000 is itself in the space class and at() returns it past the end, so without the
    // explicit test the run would never stop.
    do
        ++end;
    while (at(text, end) != u'\0' && is_space_class(at(text, end)));
    token.length = end - cursor;
    cursor = end;
    return true;
}

} // namespace

bool is_newline(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

bool is_space(char16_t c)
{
    // U+0000 counts as a space so that DefaultBreakPolicy's scan stops at the end of the text.
    return c == u'\0' || c == u'\t' || c == u' ';
}

bool is_space_class(char16_t c)
{
    return is_space(c) || c == u'\u00AD';
}

bool is_closing_punctuation(char16_t c)
{
    static constexpr char16_t marks[] = {u'!',      u')',      u',',      u'-',      u':',      u';',
                                         u'?',      u'\u201D', u'\u204F', u'\u3001', u'\u3002', u'\u300D',
                                         u'\uFF01', u'\uFF02', u'\uFF07', u'\uFF09', u'\uFF0C', u'\uFF0D',
                                         u'\uFF0E', u'\uFF1A', u'\uFF1B', u'\uFF1F'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

std::vector<Token> BreakPolicy::tokenize(const std::u16string& text) const
{
    std::vector<Token> tokens;
    std::size_t cursor = 0;
    while (at(text, cursor) != u'\0')
        tokens.push_back(next_token(text, cursor));
    return tokens;
}

Token BreakPolicy::next_token(const std::u16string& text, std::size_t& cursor) const
{
    Token token;
    if (read_break(text, cursor, token))
        return token;
    token.length = word_length(text, cursor);
    cursor += token.length;
    return token;
}

const DefaultBreakPolicy& DefaultBreakPolicy::instance()
{
    static const DefaultBreakPolicy policy;
    return policy;
}

std::size_t DefaultBreakPolicy::word_length(const std::u16string& text, std::size_t cursor) const
{
    std::size_t end = cursor;
    while (!is_space_class(at(text, end)) && !is_newline(at(text, end)))
        ++end;
    return end - cursor;
}

const JapaneseBreakPolicy& JapaneseBreakPolicy::instance()
{
    static const JapaneseBreakPolicy policy;
    return policy;
}

// One character, and one closing mark after it.
std::size_t JapaneseBreakPolicy::word_length(const std::u16string& text, std::size_t cursor) const
{
    // Only one mark joins: a character followed by U+3002 and U+300D gives a token of 2, then
    // U+300D alone.
    return is_closing_punctuation(at(text, cursor + 1)) ? 2 : 1;
}

} // namespace TrueText
