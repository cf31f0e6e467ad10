/*
 * Breaks a text into lines of measured words. layout tokenizes the text, asks token_advance for
 * the width of each token, fills the current line greedily and aligns the lines once all widths
 * are known. Words are measured through the FreeType caches in 26.6 units, 64 to the pixel, and
 * stored as whole pixels. A token and its metrics are pushed as a pair, so token_lines and lines
 * stay parallel for the walk over glyph places.
 */
#include "truetext/layouter.h"

#include <algorithm>
#include <climits>

#include "ftcache.h"
#include "ftutils.h"
#include "numbers.h"
#include "truetext/error.h"

namespace TrueText {

namespace {

int pixels(FT_Pos value)
{
    return truncate_to_int(static_cast<double>(value / 64));
}

void align(Layout& layout, int alignment)
{
    int widest = 0;
    for (const LineRecord& line : layout.lines)
        widest = std::max(widest, line.width);
    for (LineRecord& line : layout.lines) {
        // Mode 1 takes half the room and mode 2 all of it: a 41 pixel line under a widest of 100
        // moves by 29 or 59. The shift goes into the glyph positions; advance stays as measured,
        // because later words are placed by adding it up.
        const long long room = static_cast<long long>(widest) - line.width;
        const int offset = alignment == 1 ? static_cast<int>(room / 2) : alignment == 2 ? static_cast<int>(room) : 0;
        if (offset == 0)
            continue;
        for (WordMetrics& word : line.words) {
            for (int& position : word.positions)
                position = saturating_add(position, offset);
        }
    }
}

} // namespace

int line_height_of(const Font& font)
{
    return truncate_to_int(static_cast<double>(font.get_size()) * 72.0 / 72.0);
}

WordMetrics Layouter::measure_word(const std::u16string& text, std::size_t start, std::size_t length) const
{
    const FTC_ScalerRec scaler = ftcache::scaler(font_.get_face_id(), font_.get_size());
    // Valid for this call only: lookups of this one face and size never
    // make the cache close them.
    const FT_Face face = ftcache::lookup_size(scaler, ftutils::font_path, 92)->face;
    const bool kerning = FT_HAS_KERNING(face);
    WordMetrics metrics;
    FT_Pos pen_x = 0;
    FT_UInt previous = 0;
    // Inverted limits let the first glyph set all four sides. If no glyph is measured, the
    // function returns before these limits are subtracted.
    FT_BBox box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    FT_Pos descent = 0;
    bool measured = false;
    for (std::size_t i = start; i < start + length && i < text.size(); ++i) {
        const char16_t c = text[i];
        if (is_newline(c))
            continue;
        const FT_UInt index = ftcache::glyph_index(font_.get_face_id(), c);
        // Index 0 is FreeType's missing glyph, so pairs that include it get no kerning.
        if (kerning && previous != 0 && index != 0) {
            FT_Vector delta{};
            ftcache::check(FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta), ftutils::layouter_path,
                           72);
            pen_x += delta.x;
        }
        // Only the stored position is cut to whole pixels; the pen keeps its fraction. With
        // advances of 650 the eighth glyph lands at 71, where adding up truncated advances would
        // give 70.
        metrics.positions.push_back(pixels(pen_x));
        const FT_Glyph glyph = ftcache::lookup_glyph(scaler, index, ftutils::layouter_path, 80);
        FT_BBox glyph_box;
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &glyph_box);
        descent = std::min(descent, glyph_box.yMin);
        box.xMin = std::min(box.xMin, glyph_box.xMin + pen_x);
        box.xMax = std::max(box.xMax, glyph_box.xMax + pen_x);
        box.yMin = std::min(box.yMin, glyph_box.yMin);
        box.yMax = std::max(box.yMax, glyph_box.yMax);
        measured = true;
        // Glyph advances are 16.16 fixed point, and dropping ten bits gives 26.6: 655360 becomes
        // 640, ten pixels.
        pen_x += glyph->advance.x >> 10;
        previous = index;
    }
    if (!measured)
        return metrics;
    metrics.advance = pixels(pen_x);
    metrics.width = pixels(box.xMax - box.xMin);
    metrics.height = pixels(box.yMax - box.yMin);
    metrics.descent = pixels(-descent);
    metrics.ascent = pixels(box.yMax);
    metrics.left = pixels(box.xMin);
    return metrics;
}

SpaceAdvance Layouter::space_advance() const
{
    const FTC_ScalerRec scaler = ftcache::scaler(font_.get_face_id(), font_.get_size());
    const FT_Glyph glyph =
        ftcache::lookup_glyph(scaler, ftcache::glyph_index(font_.get_face_id(), u' '), ftutils::layouter_path, 30);
    return {pixels(glyph->advance.x / 1024), line_height_of(font_)};
}

int Layouter::token_advance(const std::u16string& text, const Token& token, int space_width,
                            WordMetrics& metrics) const
{
    if (!token.space) {
        metrics = measure_word(text, token.start, token.length);
        return metrics.advance;
    }
    // A soft hyphen in a space token takes no room.
    if (text[token.start] == u'\u00AD')
        metrics.width = 0;
    else
        metrics.width = truncate_to_int(static_cast<double>(token.length) * space_width);
    metrics.advance = metrics.width;
    return metrics.advance;
}

std::shared_ptr<Layout> Layouter::layout(const std::u16string& text, int max_width, int alignment) const
{
    if (!font_)
        throw Error(u"Assertion failed. Unable to layout text without a font.");
    auto result = std::make_shared<Layout>();
    result->text = text;
    result->line_height = line_height_of(font_);
    result->token_lines.emplace_back();
    result->lines.emplace_back();

    const std::vector<Token> tokens = policy_.tokenize(result->text);
    int space_width = 0;
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token& token) { return token.space; }))
        space_width = space_advance().advance;
    auto new_line = [&] {
        result->token_lines.emplace_back();
        result->lines.emplace_back();
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.newline) {
            new_line();
            continue;
        }
        WordMetrics metrics;
        const int advance = token_advance(result->text, token, space_width, metrics);
        LineRecord& line = result->lines.back();
        // The limit is strict and a negative one means no limit: at width 60 with a maximum of
        // 100, an advance of 39 fits and 40 does not.
        const bool fits = max_width < 0 || static_cast<long long>(line.width) + advance < max_width;
        // An empty line takes the token even when it is too wide. Without this, a word wider than
        // the maximum would be retried on new lines forever.
        if (fits || line.width == 0) {
            result->token_lines.back().push_back(token);
            line.words.push_back(std::move(metrics));
            line.width = saturating_add(line.width, advance);
            if (!fits)
                new_line();
            continue;
        }
        // A word that does not fit is tried again on the next line; a space
        // at the break is dropped.
        if (!token.space)
            --i;
        new_line();
    }
    align(*result, alignment);
    return result;
}

} // namespace TrueText
