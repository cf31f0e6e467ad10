#pragma once
// A proportional bitmap font made from a TrueType font: the characters'
// glyphs packed into one picture by the text library's glyph atlas, and the
// "Font" description of their rectangles.

#include <cstdint>
#include <string>
#include <vector>

#include "truetext/font.h"

namespace bitmap_font {

// Pixels; y counted from the picture's top.
struct Letter {
    char16_t code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int base_skip = 0;
    int base_width = 0;
};

struct BitmapFont {
    int width = 0;  // the picture's, a power of two
    int height = 0; // the picture's, a power of two
    int base = 0;
    double size = 0;
    std::vector<Letter> letters;
    std::vector<std::uint8_t> rgba; // rows top first
};

// Packs the characters of font (at its size and colour) into the smallest
// square or twice-as-wide power-of-two picture that holds them. Every letter's
// rectangle is a whole text line high, so that all glyphs stand on one
// baseline when their rectangles' bottoms are lined up: Base puts that
// baseline at the text's origin. Code 0, which the engine draws for
// characters the font lacks, repeats the fallback character's letter. Throws
// TrueText::Error from the library and norv::Gluck when the glyphs need a
// picture larger than 4096 x 4096.
BitmapFont make_bitmap_font(const TrueText::Font& font, const std::u16string& characters, char16_t fallback);

// The "Font" description, with each letter by its code.
std::string font_description(const BitmapFont& font, const std::string& comment);

} // namespace bitmap_font
