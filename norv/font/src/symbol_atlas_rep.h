#pragma once
// What the handles of one symbol atlas share: the definition's TrueType font
// and dictionary, the packed glyph page and, for an outlined font, outline
// page, and per device the page textures.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/font/font_rep_cache.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "truetext/atlas.h"
#include "truetext/glyph_table.h"

template <>
struct norv::HardwareDataKind<norv::lib3d::node::text::SymbolAtlasTextures> {
    static constexpr const char* name = "struct norv::lib3d::node::text::SymbolAtlasTextures";
};

namespace norv::lib3d::node::text {

// A packed page: its atlas, records and texture size.
struct SymbolAtlasPage {
    TrueText::GlyphAtlas atlas;
    std::shared_ptr<const TrueText::GlyphRecords> records;
    // The records' table, which every text in the atlas shares.
    std::shared_ptr<const TrueText::GlyphTable> table;
    int width = 0;
    int height = 0;
};

class SymbolAtlasRep final : public HardwareDependentObject<hard::Manager, SymbolAtlasTextures> {
public:
    // Reads the definition, takes the font and packs the pages; then every
    // operational device gets its textures.
    explicit SymbolAtlasRep(const FilesystemString& name);

    // Draws the pages into textures of an operational device.
    void add_hardware(hard::Hardware* device) override;

    const SymbolAtlasPage& get_glyph_page() const { return glyphs_; }
    // Without an outline its atlas is empty and its records null.
    const SymbolAtlasPage& get_outline_page() const { return outline_; }

    // Larger pages are refused on every device.
    static constexpr int largest_page = 1 << 14;

private:
    // Keeps the TrueType font the pages are drawn with.
    FontRepHandle font_handle_;
    SymbolAtlasPage glyphs_;
    SymbolAtlasPage outline_;
};

} // namespace norv::lib3d::node::text
