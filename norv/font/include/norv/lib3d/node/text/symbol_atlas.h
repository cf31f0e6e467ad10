#pragma once
// A font made of a TrueType font and a fixed dictionary of characters,
// packed and drawn once per device into a glyph page and, for an outlined
// font, an outline page. Text in it is drawn as quads over the pages.
// Shared by normalised resource name.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/font/font_kind.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/hard/texture.h"
#include "norv/lib3d/render_item.h"
#include "truetext/atlas.h"
#include "truetext/glyph_table.h"

namespace norv::lib3d::node::text {

struct SymbolAtlasTextures {
    std::unique_ptr<hard::Texture> glyph;
    std::unique_ptr<hard::Texture> outline; // null without an outline
    // The pages' sizes in pixels, for the quads' texture coordinates.
    int glyph_width = 0, glyph_height = 0, outline_width = 0, outline_height = 0;

    // Puts the glyph (outline false) or outline page into the slot, marked
    // as having alpha.
    void set_texture(bool outline, TextureSlot& slot) const
    {
        slot.texture = outline ? this->outline.get() : glyph.get();
        slot.has_alpha = true;
    }
};

class SymbolAtlasRep;

class SymbolAtlas final : public font::FontKind {
public:
    // Finds or makes the rep of the name (definition root "SymbolAtlas").
    // Throws norv::GluckBadResource "Failed to load symbol atlas definition
    // resource", the font's own load failure, or norv::Gluck for a font that
    // is not TrueType.
    explicit SymbolAtlas(const FilesystemString& name);
    SymbolAtlas(const SymbolAtlas& other); // same rep, one more reference
    SymbolAtlas& operator=(const SymbolAtlas&) = delete;
    ~SymbolAtlas() override;

    void accept(font::FontVisitor& visitor) override { visitor.visit(*this); }
    std::unique_ptr<font::FontKind> clone() const override { return std::make_unique<SymbolAtlas>(*this); }

    std::shared_ptr<const TrueText::GlyphRecords> get_glyph_records() const;
    // Null when the font has no outline.
    std::shared_ptr<const TrueText::GlyphRecords> get_outline_records() const;
    // The records' tables, made once for every text in the atlas; the
    // outline's is null when the font has no outline.
    std::shared_ptr<const TrueText::GlyphTable> get_glyph_table() const;
    std::shared_ptr<const TrueText::GlyphTable> get_outline_table() const;
    bool has_outline() const;
    // The device's pages; norv::Gluck "Data not found" for a device without.
    const SymbolAtlasTextures& get_textures(const hard::Hardware* device) const;
    // Puts the device's glyph (outline false) or outline page into the slot,
    // marked as having alpha.
    void set_texture(const hard::Hardware* device, bool outline, TextureSlot& slot) const;

    // For tests: how many reps the cache holds.
    static std::size_t cached_count();

    struct Entry;

private:
    Entry* entry_;
};

} // namespace norv::lib3d::node::text
