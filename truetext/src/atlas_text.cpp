#include "truetext/atlas_text.h"

namespace TrueText {

std::shared_ptr<const GlyphTable> AtlasText::empty_table()
{
    static const std::shared_ptr<const GlyphTable> empty = std::make_shared<const GlyphTable>();
    return empty;
}

void AtlasText::set_atlas(std::shared_ptr<const GlyphRecords> records)
{
    share_atlas(GlyphTable::make(std::move(records)));
}

void AtlasText::set_outline_atlas(std::shared_ptr<const GlyphRecords> records)
{
    share_outline_atlas(GlyphTable::make(std::move(records)));
}

void AtlasText::share_atlas(std::shared_ptr<const GlyphTable> table)
{
    records_ = table ? std::move(table) : empty_table();
    dirty_ = quads_dirty_ = true;
    y_up_ = false;
}

void AtlasText::share_outline_atlas(std::shared_ptr<const GlyphTable> table)
{
    outline_records_ = table ? std::move(table) : empty_table();
    dirty_ = quads_dirty_ = true;
    y_up_ = false;
}

void AtlasText::set_text(std::u16string_view text)
{
    // Copied whole: the layout stops at the first U+0000 as it walks.
    text_.assign(text);
    dirty_ = quads_dirty_ = true;
}

const std::vector<AtlasQuad>& AtlasText::get_quads()
{
    if (quads_dirty_) {
        glyph_quads_.clear();
        outline_quads_.clear();
        for_each_quad([this](const AtlasQuad& glyph, const AtlasQuad* outline) {
            glyph_quads_.push_back(glyph);
            if (outline != nullptr)
                outline_quads_.push_back(*outline);
        });
        quads_dirty_ = false;
    }
    return glyph_quads_;
}

const std::vector<AtlasQuad>& AtlasText::get_outline_quads()
{
    get_quads();
    return outline_quads_;
}

const AtlasCounts& AtlasText::get_counts()
{
    if (dirty_)
        lay_out();
    return layout_;
}

const AtlasLayout& AtlasText::get_layout()
{
    get_counts();
    if (!measured_ && !characters_.empty()) {
        long long max_x = LLONG_MIN, max_y = LLONG_MIN;
        for (const Character& c : characters_) {
            max_x = std::max(max_x, c.glyph_at.x + c.glyph->right - c.glyph->left + 1);
            max_y = std::max(max_y, c.glyph_at.y + c.glyph->bottom - c.glyph->top + 1);
        }
        const auto clamped = [](long long value) {
            return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
        };
        layout_.size = {clamped(max_x - origin_.x), clamped(max_y - origin_.y)};
    }
    measured_ = true;
    return layout_;
}

void AtlasText::lay_out()
{
    layout_ = {};
    measured_ = false;
    origin_ = {};
    in_int_ = false;
    laid_out_y_up_ = y_up_;
    dirty_ = false;
    const GlyphRecords* records = records_->get();
    if (records == nullptr) {
        characters_.clear();
        return;
    }
    const GlyphRecords* outline_records = outline_records_->get();
    long long pen_x = 0;
    long long min_x = LLONG_MAX, min_y = LLONG_MAX;
    // Counted in locals: the layout's members could alias the records.
    int descent = 0;
    std::size_t outline_quads = 0, length = 0;
    // Room for every character, kept from one layout to the next: written
    // in place, then cut to the characters the atlas holds.
    characters_.resize(text_.size());
    Character* placed = characters_.data();
    for (const char16_t c : text_) {
        if (c == u'\0')
            break;
        ++length;
        // A character the atlas does not hold is skipped: no quad, no advance.
        const GlyphRecord* glyph = records_->find(c);
        if (glyph == nullptr)
            continue;
        const GlyphRecord* outline = outline_records != nullptr ? outline_records_->find(c) : nullptr;
        const Place at = place(*glyph, pen_x / 64);
        *placed++ = {glyph, outline, pen_x / 64, at};
        min_x = std::min(min_x, at.x);
        min_y = std::min(min_y, at.y);
        descent = std::max(descent, glyph->descent);
        if (outline != nullptr)
            ++outline_quads;
        pen_x += glyph->advance;
    }
    const auto glyph_quads = static_cast<std::size_t>(placed - characters_.data());
    characters_.resize(glyph_quads);
    if (glyph_quads == 0)
        return;
    layout_.descent = descent;
    layout_.glyph_quads = glyph_quads;
    layout_.outline_quads = outline_quads;
    origin_ = {min_x, min_y};
    // A quad's value sums at most a few of the records' values and the
    // pen's advances: bounded by (length + 4) times the records' reach, twice.
    const long long reach = std::max(records_->get_reach(), outline_records_->get_reach());
    in_int_ = reach < (1LL << 30) / static_cast<long long>(length + 4);
}

} // namespace TrueText
