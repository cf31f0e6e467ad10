/*
 * Measures and renders single glyphs with plain FreeType calls, to give tests their expected
 * values. A query loads a fresh glyph through load(), which strokes it on request, reads spans,
 * box or advance from it and releases it. Failed checks are recorded as test failures and do not
 * stop the run.
 */
#include "bare_freetype.h"

#include <gtest/gtest.h>

namespace truetext_test {

namespace {

struct Target {
    std::vector<TrueText::Span>* spans;
    int x;
    int baseline;
};

// FreeType counts rows upwards from the baseline, the spans here downwards: y = 3 on baseline 32
// becomes row 29.
void add_spans(int y, int count, const FT_Span* spans, void* user)
{
    auto& target = *static_cast<Target*>(user);
    for (int i = 0; i < count; ++i)
        target.spans->push_back({spans[i].x + target.x, target.baseline - y, spans[i].len, spans[i].coverage});
}

} // namespace

BareFreeType::BareFreeType(const std::vector<unsigned char>& bytes, float size) : bytes_(bytes)
{
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    // FreeType does not copy the font data, so bytes_ has to live as long as the face.
    EXPECT_EQ(FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_), 0);
    // At 72 dpi a point is a pixel, so 20.5 becomes 20.5 * 64 = 1312.
    EXPECT_EQ(FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72), 0);
}

BareFreeType::~BareFreeType()
{
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

// The caller owns the returned glyph and must release it with FT_Done_Glyph.
FT_Glyph BareFreeType::load(char16_t c, float width) const
{
    EXPECT_EQ(FT_Load_Glyph(face_, index(c), FT_LOAD_NO_BITMAP), 0);
    FT_Glyph glyph = nullptr;
    EXPECT_EQ(FT_Get_Glyph(face_->glyph, &glyph), 0);
    if (width > 0) {
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(library_, &stroker);
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(width * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0x10000);
        // The last argument makes FreeType destroy the unstroked glyph, so one glyph is left to
        // release.
        EXPECT_EQ(FT_Glyph_Stroke(&glyph, stroker, 1), 0);
        FT_Stroker_Done(stroker);
    }
    return glyph;
}

std::vector<TrueText::Span> BareFreeType::spans(char16_t c, int x, int baseline, float width) const
{
    std::vector<TrueText::Span> result;
    FT_Glyph glyph = load(c, width);
    Target target{&result, x, baseline};
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = add_spans;
    params.user = &target;
    EXPECT_EQ(FT_Outline_Render(library_, &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, &params), 0);
    FT_Done_Glyph(glyph);
    return result;
}

FT_BBox BareFreeType::box(char16_t c, float width) const
{
    FT_Glyph glyph = load(c, width);
    FT_BBox box;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
    FT_Done_Glyph(glyph);
    return box;
}

FT_Pos BareFreeType::advance(char16_t c) const
{
    FT_Glyph glyph = load(c, 0);
    // A glyph's advance is 16.16; shifting by 10 makes it 26.6, so one pixel goes from 65536 to
    // 64.
    const FT_Pos advance = glyph->advance.x >> 10;
    FT_Done_Glyph(glyph);
    return advance;
}

} // namespace truetext_test
