#include "truetext/atlas_text.h"

#include <algorithm>
#include <climits>

#include "numbers.h"

namespace TrueText {

namespace {

// Writes into the quad in place, inlined into the rebuild: the text changes
// every frame. The pen is in whole pixels.
inline void set_quad(AtlasQuad& quad, const GlyphRecord& record, const GlyphRecords& records, int line_height,
                     long long pen_x, long long pen_y, bool y_up)
{
    quad.source_left = saturating_add(record.left, records.origin_x);
    quad.source_top = saturating_add(record.top, records.origin_y);
    quad.source_right = saturating_add(record.right, records.origin_x);
    quad.source_bottom = saturating_add(record.bottom, records.origin_y);
    quad.x = saturating_add(static_cast<long long>(record.bearing_position) - record.left, pen_x);
    if (y_up)
        quad.y = saturating_add(static_cast<long long>(record.baseline) - record.bottom - line_height, pen_y);
    else
        quad.y = saturating_add(static_cast<long long>(record.top) - record.baseline, pen_y);
    quad.descent = record.descent;
}

void shift(std::vector<AtlasQuad>& quads, int dx, int dy)
{
    for (AtlasQuad& quad : quads) {
        quad.x = saturating_add(quad.x, -static_cast<long long>(dx));
        quad.y = saturating_add(quad.y, -static_cast<long long>(dy));
    }
}

} // namespace

void AtlasText::Indexed::set(std::shared_ptr<const GlyphRecords> records)
{
    records_ = std::move(records);
    index_.fill(nullptr);
    if (!records_)
        return;
    for (const auto& [c, record] : records_->glyphs) {
        if (c >= index_.size())
            break;
        index_[c] = &record;
    }
}

const GlyphRecord* AtlasText::Indexed::find(char16_t c) const
{
    if (c < index_.size())
        return index_[c];
    const auto found = records_->glyphs.find(c);
    return found == records_->glyphs.end() ? nullptr : &found->second;
}

void AtlasText::set_atlas(std::shared_ptr<const GlyphRecords> records)
{
    records_.set(std::move(records));
    dirty_ = true;
    y_up_ = false;
}

void AtlasText::set_outline_atlas(std::shared_ptr<const GlyphRecords> records)
{
    outline_records_.set(std::move(records));
    dirty_ = true;
    y_up_ = false;
}

void AtlasText::set_text(std::u16string_view text)
{
    text_.assign(text.substr(0, text.find(u'\0')));
    dirty_ = true;
}

const std::vector<AtlasQuad>& AtlasText::get_quads()
{
    if (dirty_)
        rebuild();
    return glyph_quads_;
}

const std::vector<AtlasQuad>& AtlasText::get_outline_quads()
{
    if (dirty_)
        rebuild();
    return outline_quads_;
}

AtlasSize AtlasText::get_size()
{
    if (dirty_)
        rebuild();
    return size_;
}

void AtlasText::rebuild()
{
    glyph_quads_.clear();
    outline_quads_.clear();
    size_ = {};
    dirty_ = false;
    const GlyphRecords* records = records_.get();
    if (records == nullptr)
        return;
    const GlyphRecords* outline_records = outline_records_.get();
    const int line_height = records->line_height;
    long long pen_x = 0;
    const long long pen_y = static_cast<long long>(line_height) * 64;
    for (const char16_t c : text_) {
        // A character the atlas does not hold is skipped: no quad, no advance.
        const GlyphRecord* glyph = records_.find(c);
        if (glyph == nullptr)
            continue;
        const long long x = pen_x / 64;
        set_quad(glyph_quads_.emplace_back(), *glyph, *records, line_height, x, pen_y / 64, y_up_);
        if (outline_records != nullptr) {
            if (const GlyphRecord* outline = outline_records_.find(c))
                set_quad(outline_quads_.emplace_back(), *outline, *outline_records, line_height, x, pen_y / 64,
                         y_up_);
        }
        pen_x += glyph->advance;
    }
    if (glyph_quads_.empty())
        return;
    long long min_x = LLONG_MAX, min_y = LLONG_MAX, max_x = LLONG_MIN, max_y = LLONG_MIN;
    for (const AtlasQuad& quad : glyph_quads_) {
        min_x = std::min<long long>(min_x, quad.x);
        min_y = std::min<long long>(min_y, quad.y);
        max_x = std::max<long long>(max_x, static_cast<long long>(quad.x) + quad.source_right - quad.source_left + 1);
        max_y = std::max<long long>(max_y, static_cast<long long>(quad.y) + quad.source_bottom - quad.source_top + 1);
    }
    shift(glyph_quads_, static_cast<int>(min_x), static_cast<int>(min_y));
    shift(outline_quads_, static_cast<int>(min_x), static_cast<int>(min_y));
    size_ = {saturating_add(max_x - min_x, 0), saturating_add(max_y - min_y, 0)};
}

} // namespace TrueText
