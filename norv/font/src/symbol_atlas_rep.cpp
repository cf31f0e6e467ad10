/*
 * Turns an atlas definition into packed glyph pages and draws them for each device. The
 * constructor reads the font name and dictionary, takes the font, makes sure it is TrueType and
 * packs the pages; add_hardware then draws those pages into textures. Packing is done once, so the
 * devices share one layout and one set of records. Text library errors leave both stages as
 * norv::Gluck.
 */
#include "symbol_atlas_rep.h"

#include <cmath>
#include <cstring>
#include <string>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/font/proportional.h"
#include "norv/font/truetext_error.h"
#include "norv/font/truetype.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/stream_resource.h"
#include "symbol_atlas_messages.h"
#include "truetext/error.h"
#include "xml_load.h"

namespace norv::lib3d::node::text {

namespace {

constexpr const char* where = "norv::lib3d::node::text::SymbolAtlasRep::SymbolAtlasRep";

// One attribute of one child element of the definition.
class ValueLoader final : public xml::ObjectUnicode {
public:
    // Keeps the pointer and the reference, so both must outlive the parse; here they are a literal
    // and a member of DefinitionLoader.
    ValueLoader(const char16_t* attribute, WString& target) : attribute_(attribute), target_(target) {}

    bool OnAttribute(xml::StreamResourceImpl&, const WString& name, const WString& value) override
    {
        return name == attribute_ && converter::convert(value, &target_);
    }

private:
    const char16_t* attribute_;
    WString& target_;
};

// Root "SymbolAtlas": "Font" with "Name", "Dictionary" with "Value".
class DefinitionLoader final : public xml::ObjectUnicode {
public:
    bool OnNode(xml::StreamResourceImpl& parser, const WString& name) override
    {
        if (name == u"Font") {
            ValueLoader loader(u"Name", font_name);
            return parser.ParseObject(loader);
        }
        if (name == u"Dictionary") {
            ValueLoader loader(u"Value", dictionary);
            return parser.ParseObject(loader);
        }
        return false;
    }

    // Without a font there is nothing to draw the dictionary with.
    bool OnEndNode(xml::StreamResourceImpl&) override { return font_name.size() != 0; }

    WString font_name;
    // May stay empty: only the font name is required when the element ends.
    WString dictionary;
};

// Serves as the type test for the atlas's font: a TrueType font is remembered, the other two kinds
// end the load with a Gluck.
class TrueTypeExtractorVisitor final : public font::FontVisitor {
public:
    void visit(SymbolAtlas&) override { throw Gluck(font::extractor_where, font::over_symbol_atlas); }
    void visit(font::TrueType& font) override { found = &font; }
    void visit(font::Proportional&) override { throw Gluck(font::extractor_where, font::over_proportional); }

    // Points into the visited font, so it is valid only while a handle keeps that font.
    const font::TrueType* found = nullptr;
};

// The smallest power of two not below the value; 0 beyond the largest page.
int page_side(double value)
{
    // A value of 37 gives 64, 64 gives 64, and 1 or less gives 1. For 20000 the loop stops at
    // 32768, past the limit of 16384, and the result is 0. The limit in the loop also keeps side
    // from overflowing.
    int side = 1;
    while (side < value && side <= SymbolAtlasRep::largest_page)
        side *= 2;
    return side <= SymbolAtlasRep::largest_page ? side : 0;
}

[[noreturn]] void refuse_page(int width, int height, int largest)
{
    throw Gluck(where, String("Symbol atlas page ") + std::to_string(width).c_str() + "x" +
                           std::to_string(height).c_str() + " exceeds the largest texture side " +
                           std::to_string(largest).c_str());
}

// Sets the page width and text, then grows the page, the width first and
// then each side in turn, until the packed glyphs fit in both directions.
SymbolAtlasPage pack(const TrueText::GlyphAtlas& atlas, const std::u16string& dictionary, float max_advance)
{
    SymbolAtlasPage page;
    // Copied before the width and text are set below, yet draw() uses this copy later, so the code
    // relies on copies of an atlas sharing their state.
    page.atlas = atlas;
    // The widest advance is the first guess for both sides: 37.6 is truncated to 37 and starts a
    // 64x64 page.
    const int side = page_side(std::trunc(static_cast<double>(max_advance)));
    if (side == 0)
        refuse_page(SymbolAtlasRep::largest_page * 2, SymbolAtlasRep::largest_page * 2,
                    SymbolAtlasRep::largest_page);
    page.width = page.height = side;
    atlas.set_page_width(page.width);
    atlas.set_text(dictionary);
    // A 64x64 page that is too small becomes 128x64, then 128x128, then 256x128. The packed size
    // is asked for again after each step, because a new width can change the layout.
    for (bool widen = true;; widen = !widen) {
        const TrueText::AtlasSize packed = atlas.get_size();
        if (packed.width <= page.width && packed.height <= page.height)
            break;
        (widen ? page.width : page.height) *= 2;
        // Tested before the new width reaches the atlas, so nothing is packed for a page that is
        // refused.
        if (page.width > SymbolAtlasRep::largest_page || page.height > SymbolAtlasRep::largest_page)
            refuse_page(page.width, page.height, SymbolAtlasRep::largest_page);
        atlas.set_page_width(page.width);
    }
    // Read after the last width change, so that the records match the layout drawn later.
    page.records = atlas.get_records();
    page.table = TrueText::GlyphTable::make(page.records);
    return page;
}

// A cleared texture with the page drawn into it.
std::unique_ptr<hard::Texture> draw(hard::Hardware& device, const SymbolAtlasPage& page)
{
    std::unique_ptr<hard::Texture> texture = device.create_texture(page.width, page.height);
    int pitch = 0;
    std::uint8_t* bits = texture->lock(0, pitch);
    if (bits == nullptr)
        throw Gluck(where, "lock() failed");
    // Cleared row by row, since the pitch of a locked texture can be larger than the row's width *
    // 4 bytes. The offset is widened before the multiplication so that it is not computed in int.
    for (int y = 0; y < page.height; ++y)
        std::memset(bits + static_cast<std::ptrdiff_t>(y) * pitch, 0, static_cast<std::size_t>(page.width) * 4);
    try {
        page.atlas.draw({bits, TrueText::PF_ARGB_WORD, pitch, page.width, page.height});
    } catch (const TrueText::Error& error) {
        // The lock must be given back on this path too, before the texture is destroyed by the
        // throw.
        texture->unlock(0);
        throw font::to_gluck(where, error);
    }
    texture->unlock(0);
    return texture;
}

// Fills the caller's definition and returns a handle on its font. A document that does not open or
// parse, and a font name that does not convert, give the same error naming the atlas; a failure of
// the font itself passes through unchanged.
FontRepHandle take_font(const FilesystemString& name, DefinitionLoader& definition)
{
    const std::unique_ptr<resource::Resource> stream = xml::open_document(name);
    if (stream == nullptr || !font::parse_document(*stream, definition, "SymbolAtlas"))
        throw GluckBadResource(where, "Failed to load symbol atlas definition resource", name);
    String font_name;
    if (!converter::convert(definition.font_name, &font_name))
        throw GluckBadResource(where, "Failed to load symbol atlas definition resource", name);
    return FontRepHandle(font_name);
}

} // namespace

SymbolAtlasRep::SymbolAtlasRep(const FilesystemString& name)
{
    DefinitionLoader definition;
    // Stored in the member before the font is visited, so that the font outlives the extractor's
    // pointer and stays for later drawing.
    font_handle_ = take_font(name, definition);
    TrueTypeExtractorVisitor extractor;
    font_handle_.get().get_font().accept(extractor);
    if (extractor.found == nullptr)
        throw Gluck(where, "Given font isn't a true type one");
    const std::u16string dictionary(definition.dictionary.begin(), definition.dictionary.end());
    try {
        const TrueText::Font& font = extractor.found->get_font();
        const float max_advance = font.get_max_advance();
        TrueText::GlyphAtlasSet set(font);
        glyphs_ = pack(set.get_glyph_atlas(), dictionary, max_advance);
        // Tests false for a font without an outline; outline_ then keeps its null records, which
        // add_hardware and SymbolAtlas read as "no outline".
        if (const TrueText::GlyphAtlas outline = set.get_outline_atlas())
            outline_ = pack(outline, dictionary, max_advance);
    } catch (const TrueText::Error& error) {
        throw font::to_gluck(where, error);
    }
    // Comes last because add_hardware needs the packed pages; a constructor that throws earlier
    // has registered nothing.
    hard::Manager::add_dependent(this);
}

void SymbolAtlasRep::add_hardware(hard::Hardware* device)
{
    if (!device->is_operational())
        return;
    // Refused before anything is made on the device.
    const int largest = device->get_max_texture_size();
    // A missing outline is passed over by its null records. With a limit of 4096 a side of 4096 is
    // accepted and one of 8192 refused.
    for (const SymbolAtlasPage* page : {&glyphs_, &outline_}) {
        if (page->records != nullptr && (page->width > largest || page->height > largest))
            refuse_page(page->width, page->height, largest);
    }
    auto textures = std::make_unique<SymbolAtlasTextures>();
    textures->glyph = draw(*device, glyphs_);
    textures->glyph_width = glyphs_.width;
    textures->glyph_height = glyphs_.height;
    if (outline_.records != nullptr) {
        textures->outline = draw(*device, outline_);
        textures->outline_width = outline_.width;
        textures->outline_height = outline_.height;
    }
    // Handed over only when every page is drawn: if the outline fails, the glyph texture is freed
    // with the local object and the device gets no partial data.
    add_data(device, std::move(textures));
}

} // namespace norv::lib3d::node::text
