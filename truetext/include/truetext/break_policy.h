#pragma once
// Where lines may break. The default policy breaks at spaces; the Japanese
// one after any character but never before one closing mark.

#include <cstddef>
#include <string>
#include <vector>

#include "truetext/layout.h"

namespace TrueText {

bool is_newline(char16_t c);
// U+0000, tab, space and the soft hyphen.
bool is_space_class(char16_t c);
// U+0000, tab and space.
bool is_space(char16_t c);
bool is_closing_punctuation(char16_t c);

class BreakPolicy {
public:
    virtual ~BreakPolicy() = default;

    // Tokens up to the end of the text or its first U+0000.
    std::vector<Token> tokenize(const std::u16string& text) const;
    // The token at the cursor; moves the cursor past it. Newlines and runs
    // of spaces are the same in every policy.
    Token next_token(const std::u16string& text, std::size_t& cursor) const;

protected:
    // The length of the word that starts at the cursor.
    virtual std::size_t word_length(const std::u16string& text, std::size_t cursor) const = 0;
};

class DefaultBreakPolicy : public BreakPolicy {
public:
    static const DefaultBreakPolicy& instance();

protected:
    std::size_t word_length(const std::u16string& text, std::size_t cursor) const override;
};

class JapaneseBreakPolicy : public BreakPolicy {
public:
    static const JapaneseBreakPolicy& instance();

protected:
    std::size_t word_length(const std::u16string& text, std::size_t cursor) const override;
};

} // namespace TrueText
