#pragma once
// A string as one textured quad per character over glyph atlas pages.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "truetext/atlas.h"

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

class AtlasText {
public:
    void set_atlas(std::shared_ptr<const GlyphRecords> records);
    void set_outline_atlas(std::shared_ptr<const GlyphRecords> records);
    // The text up to its first U+0000.
    void set_text(std::u16string_view text);
    // Takes effect at the next rebuild.
    void set_y_up(bool y_up) { y_up_ = y_up; }
    bool get_y_up() const { return y_up_; }

    const std::vector<AtlasQuad>& get_quads();
    const std::vector<AtlasQuad>& get_outline_quads();
    AtlasSize get_size();

private:
    // Records with their characters below U+0080 looked up once, when set: a
    // text that changes every frame then finds its glyphs without walking
    // the map.
    class Indexed {
    public:
        void set(std::shared_ptr<const GlyphRecords> records);
        const GlyphRecords* get() const { return records_.get(); }
        // Null when the records hold no such character.
        const GlyphRecord* find(char16_t c) const;

    private:
        std::shared_ptr<const GlyphRecords> records_;
        std::array<const GlyphRecord*, 0x80> index_{};
    };

    void rebuild();

    std::vector<AtlasQuad> glyph_quads_;
    std::vector<AtlasQuad> outline_quads_;
    std::u16string text_;
    Indexed records_;
    Indexed outline_records_;
    AtlasSize size_;
    bool dirty_ = true;
    bool y_up_ = false;
};

} // namespace TrueText
