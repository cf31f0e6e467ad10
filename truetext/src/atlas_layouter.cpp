#include <cmath>

#include "ftutils.h"
#include "glyph_spans.h"
#include "numbers.h"
#include "truetext/atlas.h"

namespace TrueText {

namespace {

int shift6(FT_Pos value)
{
    return truncate_to_int(static_cast<double>(value >> 6));
}

// Packs the glyphs (stroked when a stroker is given) into rows of
// row_height (26.6) and lays them out so a drawing layer puts each at its
// place. A glyph whose box reaches the page width opens a new row.
AtlasResult pack(const Font& font, const std::u16string& text, int page_width, const Stroker* stroker,
                 FT_Pos row_height)
{
    AtlasResult result{std::make_shared<GlyphRecords>(), std::make_shared<Layout>()};
    GlyphRecords& records = *result.records;
    Layout& layout = *result.layout;
    layout.text = text;
    layout.line_height = records.line_height = shift6(row_height);
    layout.token_lines.emplace_back();
    layout.lines.emplace_back();

    const FTC_ScalerRec scaler = ftcache::scaler(font.get_face_id(), font.get_size());
    FT_Pos x = 0;
    FT_Pos y = row_height;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const FT_UInt index = ftcache::glyph_index(font.get_face_id(), text[i]);
        const FT_Glyph cached = ftcache::lookup_glyph(scaler, index, ftutils::atlas_layouter_path, 54);
        const FT_Pos advance = cached->advance.x >> 10;
        FT_BBox box;
        if (stroker != nullptr) {
            const OwnedGlyph stroked(cached, stroker, ftutils::atlas_layouter_path, 54);
            FT_Glyph_Get_CBox(stroked.get(), FT_GLYPH_BBOX_GRIDFIT, &box);
        } else {
            FT_Glyph_Get_CBox(cached, FT_GLYPH_BBOX_GRIDFIT, &box);
        }
        if (page_width > 0 && ((x + box.xMax - box.xMin) >> 6) >= page_width) {
            y += row_height;
            x = 0;
            layout.token_lines.emplace_back();
            layout.lines.emplace_back();
        }
        GlyphRecord record;
        record.bearing_position = shift6(x + box.xMin);
        record.baseline = shift6(y);
        record.advance = truncate_to_int(static_cast<double>(advance));
        record.descent = shift6(-box.yMin);
        record.left = shift6(x);
        record.top = shift6(y - box.yMax);
        record.right = shift6(x - box.xMin + box.xMax) - 1;
        record.bottom = shift6(y - box.yMin);
        // A character met again keeps its first place.
        records.glyphs.emplace(text[i], record);

        WordMetrics metrics;
        metrics.width = saturating_add(shift6(box.xMax), 1);
        metrics.left = shift6(-box.xMin);
        metrics.descent = shift6(-box.yMin);
        // Each glyph's box starts at its pen place.
        metrics.positions = {metrics.left};
        metrics.advance = saturating_add(metrics.left, metrics.width);
        LineRecord& line = layout.lines.back();
        line.width = saturating_add(line.width, metrics.width);
        line.words.push_back(std::move(metrics));
        layout.token_lines.back().push_back({false, false, i, 1});
        x = x - box.xMin + box.xMax + 64;
    }
    return result;
}

AtlasResult empty_result()
{
    auto layout = std::make_shared<Layout>();
    layout->token_lines.emplace_back();
    layout->lines.emplace_back();
    return {std::make_shared<GlyphRecords>(), layout};
}

} // namespace

AtlasResult PlainAtlasLayouter::layout(const std::u16string& text, int page_width) const
{
    if (!font_)
        return empty_result();
    font_.impl().apply_size();
    // Rows are whole pixels: the layer that draws the page puts line i's
    // baseline at (i + 1) x the line height in pixels, so the records must too.
    const FT_Pos row_height = static_cast<FT_Pos>(truncate_to_int(font_.get_size() * 72.0 / 72.0)) * 64;
    return pack(font_, text, page_width, nullptr, row_height);
}

AtlasResult OutlinedAtlasLayouter::layout(const std::u16string& text, int page_width) const
{
    if (!font_)
        return empty_result();
    font_.impl().apply_size();
    const Stroker stroker(font_.outline().width);
    const double rows = std::ceil(static_cast<double>(font_.get_size())) + std::ceil(font_.outline().width);
    return pack(font_, text, page_width, &stroker, truncate_to_int(rows * 64.0));
}

} // namespace TrueText
