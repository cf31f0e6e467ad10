#include "bitmap_font.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "norv/core/gluck.h"
#include "truetext/atlas.h"

namespace bitmap_font {

namespace {

const char where[] = "bitmap_font::make_bitmap_font";
constexpr int largest_side = 4096;

// The characters in order, each once: the atlas keeps a repeated
// character's first place only.
std::u16string each_once(const std::u16string& characters)
{
    std::u16string once;
    for (char16_t c : characters) {
        if (once.find(c) == std::u16string::npos)
            once += c;
    }
    return once;
}

// How the atlas packs the characters into a page width wide: one string per
// row, top row first, and whether every row fits across the page.
struct Packing {
    std::vector<std::u16string> rows;
    bool fits_across = true;
    int ascent = 0;  // rows from the top of the highest glyph to the baseline
    int descent = 0; // rows from the baseline to the bottom of the lowest one
};

Packing pack(const TrueText::GlyphAtlas& atlas, const std::u16string& characters, int width)
{
    atlas.set_page_width(width);
    atlas.set_text(characters);
    const auto records = atlas.get_records();
    std::map<int, std::u16string> by_baseline;
    Packing packing;
    for (char16_t c : characters) {
        const TrueText::GlyphRecord& record = records->glyphs.at(c);
        by_baseline[record.baseline] += c;
        packing.fits_across = packing.fits_across && record.right < width;
        packing.ascent = std::max(packing.ascent, record.baseline - record.top);
        packing.descent = std::max(packing.descent, record.bottom - record.baseline);
    }
    for (auto& [baseline, row] : by_baseline)
        packing.rows.push_back(std::move(row));
    return packing;
}

int power_of_two_above(int value)
{
    int side = 1;
    while (side < value && side < largest_side)
        side *= 2;
    return side;
}

} // namespace

BitmapFont make_bitmap_font(const TrueText::Font& font, const std::u16string& characters, char16_t fallback)
{
    const std::u16string once = each_once(characters);
    if (once.empty())
        throw norv::Gluck(where, "No characters to draw");
    TrueText::GlyphAtlasSet set(font);
    const TrueText::GlyphAtlas atlas = set.get_glyph_atlas();

    // Rows of the text library's packing, a pixel apart, each as high as
    // the font's tallest glyph reaches above the baseline plus its deepest
    // below: the rows the library packs are only the font size apart, and
    // neighbouring glyphs of two rows may share pixel rows.
    BitmapFont result;
    Packing packing = pack(atlas, once, -1);
    const int line = packing.ascent + packing.descent;
    const int pitch = line + 1;
    result.width = result.height = power_of_two_above(pitch);
    for (bool widen = true;; widen = !widen) {
        packing = pack(atlas, once, result.width);
        if (packing.fits_across && static_cast<long long>(packing.rows.size()) * pitch <= result.height)
            break;
        int& side = widen ? result.width : result.height;
        if (side >= largest_side)
            throw norv::Gluck(where, "The glyphs do not fit a picture of 4096 x 4096");
        side *= 2;
    }
    result.base = packing.descent - 1;
    result.size = static_cast<double>(font.get_size()) * result.height / result.width;
    result.rgba.assign(static_cast<std::size_t>(result.width) * result.height * 4, 0);

    std::map<char16_t, Letter> letters;
    atlas.set_page_width(-1);
    for (std::size_t row = 0; row < packing.rows.size(); ++row) {
        atlas.set_text(packing.rows[row]);
        const auto records = atlas.get_records();
        const TrueText::AtlasSize size = atlas.get_size();
        const int top = static_cast<int>(row) * pitch;
        // The library inks a glyph in the rows below its record's top down to
        // its bottom, so the first row drawn is empty and a glyph standing on
        // the baseline ends on the baseline row: that row goes ascent - 1
        // rows below the letter's top, the deeper ones follow.
        const int baseline = records->glyphs.begin()->second.baseline + records->origin_y;
        const int offset = top + packing.ascent - 1 - baseline;
        if (offset + 1 < top || size.width > result.width || offset + size.height > top + line)
            throw norv::Gluck(where, "A row of glyphs does not fit its place in the picture");
        std::vector<std::uint8_t> words(static_cast<std::size_t>(size.width) * size.height * 4, 0);
        atlas.draw({words.data(), TrueText::PF_ARGB_WORD, size.width * 4, size.width, size.height});
        // Words of format 0 lie in memory as blue, green, red, alpha.
        for (int y = 1; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const std::uint8_t* from = &words[(static_cast<std::size_t>(y) * size.width + x) * 4];
                std::uint8_t* to = &result.rgba[(static_cast<std::size_t>(offset + y) * result.width + x) * 4];
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
        for (const auto& [code, record] : records->glyphs) {
            letters[code] = {code,
                             record.left + records->origin_x,
                             top,
                             record.right - record.left + 1,
                             line,
                             record.bearing_position - record.left,
                             (record.advance + 32) >> 6};
        }
    }
    if (const auto found = letters.find(fallback); found != letters.end() && !letters.contains(0)) {
        Letter missing = found->second;
        missing.code = 0;
        letters[0] = missing;
    }
    for (const auto& [code, letter] : letters)
        result.letters.push_back(letter);
    return result;
}

std::string font_description(const BitmapFont& font, const std::string& comment)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- " + comment + " -->\n";
    char line[200];
    std::snprintf(line, sizeof line, "<Font Height=\"%d\" Width=\"%d\" Base=\"%d\" Size=\"%g\">\n", font.height,
                  font.width, font.base, font.size);
    xml += line;
    for (const Letter& letter : font.letters) {
        std::snprintf(line, sizeof line,
                      "  <Letter Code=\"%d\" X=\"%d\" Y=\"%d\" Width=\"%d\" Height=\"%d\" BaseSkip=\"%d\" "
                      "BaseWidth=\"%d\"/>\n",
                      static_cast<int>(letter.code), letter.x, letter.y, letter.width, letter.height,
                      letter.base_skip, letter.base_width);
        xml += line;
    }
    return xml + "</Font>\n";
}

} // namespace bitmap_font
