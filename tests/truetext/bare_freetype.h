#pragma once
// FreeType on its own, without the library: the reference our renderings
// are compared with (hinting differs between FreeType versions, so expected
// pixels come from the FreeType in use).

#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "truetext/span_set.h"

namespace truetext_test {

class BareFreeType {
public:
    BareFreeType(const std::vector<unsigned char>& bytes, float size);
    ~BareFreeType();
    BareFreeType(const BareFreeType&) = delete;
    BareFreeType& operator=(const BareFreeType&) = delete;

    FT_Face face() const { return face_; }
    FT_UInt index(char16_t c) const { return FT_Get_Char_Index(face_, c); }
    // The glyph's coverage spans with its origin at (x, baseline), rows
    // downwards; stroked by width pixels when width > 0.
    std::vector<TrueText::Span> spans(char16_t c, int x, int baseline, float width = 0) const;
    // The grid-fitted box of the glyph, stroked when width > 0 (26.6).
    FT_BBox box(char16_t c, float width = 0) const;
    FT_Pos advance(char16_t c) const;

private:
    FT_Glyph load(char16_t c, float width) const;

    std::vector<unsigned char> bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

} // namespace truetext_test
