/*
 * Implements the light handle through which texts use a shared atlas. Construction takes a counted
 * entry from the cache, and the accessors forward to that entry's rep, so handles of one name see
 * the same records, tables and textures. There is no empty state: the class has neither a default
 * nor a move constructor, and the code relies on entry_ being set.
 */
#include "norv/lib3d/node/text/symbol_atlas.h"

#include <memory>

#include "norv/font/counted_cache.h"
#include "symbol_atlas_messages.h"
#include "symbol_atlas_rep.h"

namespace norv::lib3d::node::text {

struct SymbolAtlas::Entry {
    FilesystemString name;
    std::unique_ptr<SymbolAtlasRep> value;
    int count = 0;
};

namespace {

using Cache = font::CountedCache<SymbolAtlas::Entry>;

} // namespace

SymbolAtlas::SymbolAtlas(const FilesystemString& name)
    // A dictionary whose font comes back to this atlas would never end.
    : entry_(Cache::take(
          FilesystemString(name.get_text(), true),
          [](const FilesystemString& key) { return std::make_unique<SymbolAtlasRep>(key); }, font::extractor_where,
          font::over_symbol_atlas))
{
}

SymbolAtlas::SymbolAtlas(const SymbolAtlas& other) : font::FontKind(other), entry_(other.entry_)
{
    ++entry_->count;
}

SymbolAtlas::~SymbolAtlas()
{
    Cache::release(entry_);
}

std::shared_ptr<const TrueText::GlyphRecords> SymbolAtlas::get_glyph_records() const
{
    return entry_->value->get_glyph_page().records;
}

std::shared_ptr<const TrueText::GlyphRecords> SymbolAtlas::get_outline_records() const
{
    return entry_->value->get_outline_page().records;
}

std::shared_ptr<const TrueText::GlyphTable> SymbolAtlas::get_glyph_table() const
{
    return entry_->value->get_glyph_page().table;
}

std::shared_ptr<const TrueText::GlyphTable> SymbolAtlas::get_outline_table() const
{
    return entry_->value->get_outline_page().table;
}

bool SymbolAtlas::has_outline() const
{
    // The outline page's records stay null unless an outline was packed, so they serve as the
    // flag.
    return get_outline_records() != nullptr;
}

const SymbolAtlasTextures& SymbolAtlas::get_textures(const hard::Hardware* device) const
{
    // Pages come from SymbolAtlasRep::add_hardware, which skips a device that is not operational;
    // asking for a device without pages throws.
    return *entry_->value->find_data(device);
}

void SymbolAtlas::set_texture(const hard::Hardware* device, bool outline, TextureSlot& slot) const
{
    get_textures(device).set_texture(outline, slot);
}

std::size_t SymbolAtlas::cached_count()
{
    return Cache::size();
}

} // namespace norv::lib3d::node::text
