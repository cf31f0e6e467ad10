#pragma once
// A string as one textured quad per character over glyph atlas pages.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "truetext/atlas.h"
#include "truetext/glyph_table.h"

namespace TrueText {

struct AtlasQuad {
    int source_left = 0; // page pixels
    int source_top = 0;
    int source_right = 0;
    int source_bottom = 0;
    int x = 0; // destination pixels
    int y = 0;
    int descent = 0;

    bool operator==(const AtlasQuad&) const = default;
};

// The text's glyphs' largest descent (none below 0) and how many quads it
// has.
struct AtlasCounts {
    int descent = 0;
    std::size_t glyph_quads = 0;
    std::size_t outline_quads = 0;
};

// The same and the text's box.
struct AtlasLayout : AtlasCounts {
    AtlasSize size;
};

class AtlasText {
public:
    void set_atlas(std::shared_ptr<const GlyphRecords> records);
    void set_outline_atlas(std::shared_ptr<const GlyphRecords> records);
    // The same from a table other texts share: their lookups then meet in
    // one place in memory. Null: no records.
    void share_atlas(std::shared_ptr<const GlyphTable> table);
    void share_outline_atlas(std::shared_ptr<const GlyphTable> table);
    // The text up to its first U+0000.
    void set_text(std::u16string_view text);
    // Takes effect at the next rebuild.
    void set_y_up(bool y_up) { y_up_ = y_up; }
    bool get_y_up() const { return y_up_; }

    const std::vector<AtlasQuad>& get_quads();
    const std::vector<AtlasQuad>& get_outline_quads();
    AtlasSize get_size() { return get_layout().size; }
    const AtlasLayout& get_layout();
    // The layout but its box, which takes a walk of its own: a text drawn
    // from its left on its baseline never needs it.
    const AtlasCounts& get_counts();
    // Calls visit(glyph, outline) with each character's quads in the text's
    // order, as get_quads() and get_outline_quads() hold them; outline is
    // null where the character has no outline quad. Nothing is stored: for
    // a text that changes every frame.
    template <class Visit>
    void for_each_quad(Visit&& visit);

private:
    // In whole pixels, in long long: hostile records may run past int, so
    // values are clamped once, when stored.
    struct Place {
        long long x = 0;
        long long y = 0;
    };
    // A character the atlas holds, as the layout found and placed it: the
    // walk that follows looks nothing up again.
    struct Character {
        const GlyphRecord* glyph;
        // Null without an outline record.
        const GlyphRecord* outline;
        // Whole pixels.
        long long pen_x;
        Place glyph_at;
    };

    static std::shared_ptr<const GlyphTable> empty_table();
    void lay_out();
    // Where the record's quad goes with the pen at pen_x whole pixels,
    // before the glyphs' box is moved to the origin.
    Place place(const GlyphRecord& record, long long pen_x) const;
    // The record's quad at the given place.
    template <bool Clamp>
    AtlasQuad quad(const GlyphRecord& record, const GlyphRecords& records, Place at) const;
    template <bool Clamp, class Visit>
    void walk(Visit& visit) const;

    std::vector<AtlasQuad> glyph_quads_;
    std::vector<AtlasQuad> outline_quads_;
    std::u16string text_;
    std::vector<Character> characters_;
    // Never null.
    std::shared_ptr<const GlyphTable> records_ = empty_table();
    std::shared_ptr<const GlyphTable> outline_records_ = empty_table();
    AtlasLayout layout_;
    // The layout's box is measured.
    bool measured_ = false;
    // The glyphs' box's corner before the move.
    Place origin_;
    // No value of the quads needs clamping.
    bool in_int_ = false;
    bool laid_out_y_up_ = false;
    bool dirty_ = true;
    bool quads_dirty_ = true;
    bool y_up_ = false;
};

inline AtlasText::Place AtlasText::place(const GlyphRecord& record, long long pen_x) const
{
    // The pen is at the line's top, whose height cancels out with y up.
    const long long y = laid_out_y_up_
                            ? static_cast<long long>(record.baseline) - record.bottom
                            : static_cast<long long>(record.top) - record.baseline + records_->get()->line_height;
    return {static_cast<long long>(record.bearing_position) - record.left + pen_x, y};
}

template <bool Clamp>
AtlasQuad AtlasText::quad(const GlyphRecord& record, const GlyphRecords& records, Place at) const
{
    const auto stored = [](long long value) {
        return static_cast<int>(Clamp ? std::clamp<long long>(value, INT_MIN, INT_MAX) : value);
    };
    return {stored(static_cast<long long>(record.left) + records.origin_x),
            stored(static_cast<long long>(record.top) + records.origin_y),
            stored(static_cast<long long>(record.right) + records.origin_x),
            stored(static_cast<long long>(record.bottom) + records.origin_y),
            stored(at.x - origin_.x),
            stored(at.y - origin_.y),
            record.descent};
}

template <bool Clamp, class Visit>
void AtlasText::walk(Visit& visit) const
{
    const GlyphRecords& records = *records_->get();
    const GlyphRecords* outline_records = outline_records_->get();
    for (const Character& c : characters_) {
        const AtlasQuad glyph_quad = quad<Clamp>(*c.glyph, records, c.glyph_at);
        if (c.outline != nullptr) {
            const AtlasQuad outline_quad = quad<Clamp>(*c.outline, *outline_records, place(*c.outline, c.pen_x));
            visit(glyph_quad, &outline_quad);
        } else {
            visit(glyph_quad, nullptr);
        }
    }
}

template <class Visit>
void AtlasText::for_each_quad(Visit&& visit)
{
    if (get_counts().glyph_quads == 0)
        return;
    if (in_int_)
        walk<false>(visit);
    else
        walk<true>(visit);
}

} // namespace TrueText
