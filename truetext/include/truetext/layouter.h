#pragma once
// Turns a text into lines for one font: tokens by a break policy, words
// measured with kerning, lines filled up to a width and aligned.

#include <memory>
#include <string>

#include "truetext/break_policy.h"
#include "truetext/font.h"
#include "truetext/layout.h"

namespace TrueText {

struct SpaceAdvance {
    int advance = 0;
    int line_height = 0;
};

class Layouter {
public:
    Layouter(const BreakPolicy& policy, const Font& font) : policy_(policy), font_(font) {}

    // max_width < 0: no limit. alignment: 1 centre, 2 right, else left.
    // Throws TrueText::Error.
    std::shared_ptr<Layout> layout(const std::u16string& text, int max_width, int alignment) const;
    WordMetrics measure_word(const std::u16string& text, std::size_t start, std::size_t length) const;
    WordMetrics measure_word(const std::u16string& word) const { return measure_word(word, 0, word.size()); }
    SpaceAdvance space_advance() const;

private:
    int token_advance(const std::u16string& text, const Token& token, int space_width, WordMetrics& metrics) const;

    const BreakPolicy& policy_;
    Font font_;
};

// The font size in whole pixels.
int line_height_of(const Font& font);

} // namespace TrueText
