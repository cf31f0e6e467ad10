#pragma once
// A text split into lines of measured tokens, as the layouter makes it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace TrueText {

struct Token {
    bool newline = false;
    bool space = false;
    std::size_t start = 0; // index of its first character in the text
    std::size_t length = 0;
};

// Pixels; y grows upwards from the baseline. Spaces set only width and
// advance.
struct WordMetrics {
    int width = 0; // of the glyphs' boxes
    int height = 0;
    int descent = 0;
    int ascent = 0;
    int left = 0;
    int advance = 0; // pen x after the last glyph, from the word's pen start
    std::vector<int> positions; // pen x of each drawn glyph from the word's pen start
};

struct LineRecord {
    int width = 0; // the sum of its tokens' advances
    std::vector<WordMetrics> words; // one per token of the line
};

struct Layout {
    std::u16string text;
    std::vector<std::vector<Token>> token_lines;
    std::vector<LineRecord> lines;
    int line_height = 0;

    int line_count() const { return static_cast<int>(lines.size()); }
};

// Where a glyph of a layout is drawn: its character's index in the text and
// its origin, rows growing downwards.
struct GlyphPlace {
    std::size_t index = 0;
    long long x = 0;
    long long baseline = 0;
};

// Line i has its baseline at row (i + 1) x line height; a word's glyph j sits
// at pen + positions[j] and the pen grows by each token's advance, so a space
// keeps its width whatever the side bearings of the words around it.
void for_each_glyph_place(const Layout& layout, const std::function<void(const GlyphPlace&)>& visit);

} // namespace TrueText
