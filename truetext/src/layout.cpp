/*
 * Turns a finished layout into glyph places by walking lines, words and characters, adding up word
 * advances as the pen. Line i has its baseline at (i + 1) x line height, so with height 20 the
 * second is at 40.
 */
#include "truetext/layout.h"

#include <algorithm>

#include "truetext/break_policy.h"

namespace TrueText {

void for_each_glyph_place(const Layout& layout, const std::function<void(const GlyphPlace&)>& visit)
{
    const std::size_t lines = std::min(layout.token_lines.size(), layout.lines.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const long long baseline = static_cast<long long>(i + 1) * layout.line_height;
        const std::vector<Token>& tokens = layout.token_lines[i];
        const std::vector<WordMetrics>& words = layout.lines[i].words;
        long long pen_x = 0;
        for (std::size_t k = 0; k < tokens.size() && k < words.size(); ++k) {
            const Token& token = tokens[k];
            const WordMetrics& word = words[k];
            std::size_t drawn = 0;
            for (std::size_t j = token.start; j < token.start + token.length && j < layout.text.size(); ++j) {
                // Newlines use up no position, just as in measure_word, so drawn counts apart from
                // j.
                if (token.space || is_newline(layout.text[j]) || drawn >= word.positions.size())
                    continue;
                visit({j, pen_x + word.positions[drawn++], baseline});
            }
            pen_x += word.advance;
        }
    }
}

} // namespace TrueText
