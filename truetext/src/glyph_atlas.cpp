/*
 * Lays out an atlas page on demand, measures it and draws it. The setters only drop the old
 * result; the getters and draw call update, which runs the layouter again when no result is held.
 * GlyphAtlasSet creates the plain and outline atlases on first request and then hands out the same
 * ones.
 */
#include <algorithm>
#include <climits>

#include "numbers.h"
#include "truetext/atlas.h"
#include "truetext/drawer.h"

namespace TrueText {

void GlyphAtlasImpl::set_text(const std::u16string& text)
{
    text_ = text;
    result_ = {};
}

void GlyphAtlasImpl::set_page_width(int width)
{
    page_width_ = width;
    result_ = {};
}

AtlasSize GlyphAtlasImpl::get_size()
{
    update();
    return size_;
}

int GlyphAtlasImpl::get_bottom_margin()
{
    update();
    return bottom_margin_;
}

std::shared_ptr<const GlyphRecords> GlyphAtlasImpl::get_records()
{
    update();
    return result_.records;
}

void GlyphAtlasImpl::update()
{
    // A null records pointer is the mark of a stale page.
    if (result_.records)
        return;
    AtlasResult result = layouter_->layout(text_, page_width_);
    GlyphRecords& records = *result.records;
    size_ = {};
    if (!records.glyphs.empty()) {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (const auto& [c, record] : records.glyphs) {
            left = std::min(left, record.left);
            top = std::min(top, record.top);
            right = std::max(right, record.right);
            bottom = std::max(bottom, record.bottom);
        }
        // The origin moves the leftmost and topmost edges to 0. With left -2 and right 97,
        // origin_x is 2 and the width 100, since right is inclusive. The sums run in long long
        // because negating INT_MIN would overflow an int.
        records.origin_x = saturating_add(-static_cast<long long>(left), 0);
        records.origin_y = saturating_add(-static_cast<long long>(top), 0);
        size_ = {saturating_add(static_cast<long long>(right) - left, 1),
                 saturating_add(static_cast<long long>(bottom) - top, 1)};
    }
    const Font& font = layouter_->get_font();
    const double size = font ? font.get_size() : 0.0;
    // What the page height has beyond size times lines: height 70 with 3 lines at size 20 leaves
    // 10. It can be negative.
    bottom_margin_ =
        saturating_add(size_.height, -static_cast<long long>(truncate_to_int(size * result.layout->line_count())));
    // Stored last, so after a throw above the page is still stale and the next call tries again.
    result_ = std::move(result);
}

void GlyphAtlasImpl::draw(const PixelBuffer& buffer)
{
    update();
    const Font& font = layouter_->get_font();
    if (!font)
        return;
    std::shared_ptr<SpanSet> set;
    if (kind_ == ATLAS_OUTLINE)
        set = OutlineDrawer(font).spans(*result_.layout);
    else
        set = TextDrawer(font).spans(*result_.layout);
    set->offset_x = result_.records->origin_x;
    set->offset_y = result_.records->origin_y;
    set->blit(buffer);
}

GlyphAtlas GlyphAtlasSet::get_glyph_atlas()
{
    if (!glyphs_)
        glyphs_ = GlyphAtlas(std::make_shared<PlainAtlasLayouter>(font_), ATLAS_GLYPHS);
    return glyphs_;
}

GlyphAtlas GlyphAtlasSet::get_outline_atlas()
{
    // Tested on each call, so switching the outline off hides an atlas already made without
    // discarding it.
    if (!font_ || !font_.outline().enabled)
        return {};
    if (!outline_)
        outline_ = GlyphAtlas(std::make_shared<OutlinedAtlasLayouter>(font_), ATLAS_OUTLINE);
    return outline_;
}

} // namespace TrueText
