#pragma once
// A page's glyph records with the characters below U+0080 looked up once,
// when set: a text that changes every frame then finds its glyphs without
// walking the map.

#include <array>
#include <memory>

#include "truetext/atlas.h"

namespace TrueText {

class GlyphTable {
public:
    // A table of the records, to be shared by every text over them.
    static std::shared_ptr<const GlyphTable> make(std::shared_ptr<const GlyphRecords> records);

    void set(std::shared_ptr<const GlyphRecords> records);
    // Null when none are set.
    const GlyphRecords* get() const { return records_.get(); }
    // Null when the records hold no such character.
    const GlyphRecord* find(char16_t c) const { return c < index_.size() ? index_[c] : find_beyond(c); }
    // The largest magnitude of the records' places, advances (in whole
    // pixels, plus one), origin and line height; 0 with no records.
    long long get_reach() const { return reach_; }

private:
    const GlyphRecord* find_beyond(char16_t c) const;

    std::shared_ptr<const GlyphRecords> records_;
    std::array<const GlyphRecord*, 0x80> index_{};
    long long reach_ = 0;
};

} // namespace TrueText
