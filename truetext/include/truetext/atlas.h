#pragma once
// Glyph atlas pages: the glyphs of a dictionary packed into rows of a page,
// plain or stroked, with each glyph's place.

#include <map>
#include <memory>
#include <string>

#include "truetext/font.h"
#include "truetext/layout.h"
#include "truetext/pixels.h"

namespace TrueText {

// Page pixels, y downwards.
struct GlyphRecord {
    int bearing_position = 0; // minus left: the left bearing
    int baseline = 0;
    int advance = 0; // 26.6 fixed point
    int descent = 0;
    int left = 0;
    int top = 0;
    int right = 0; // inclusive
    int bottom = 0;

    bool operator==(const GlyphRecord&) const = default;
};

struct GlyphRecords {
    int line_height = 0;
    int origin_x = 0;
    int origin_y = 0;
    std::map<char16_t, GlyphRecord> glyphs;
};

struct AtlasResult {
    std::shared_ptr<GlyphRecords> records;
    // Draws each glyph at its packed place through a drawing layer.
    std::shared_ptr<Layout> layout;
};

class AtlasLayouter {
public:
    virtual ~AtlasLayouter() = default;

    // page_width <= 0: one row. Throws TrueText::Error.
    virtual AtlasResult layout(const std::u16string& text, int page_width) const = 0;
    virtual const Font& get_font() const = 0;
};

// The kinds below share their font.
class FontAtlasLayouter : public AtlasLayouter {
public:
    explicit FontAtlasLayouter(const Font& font) : font_(font) {}
    const Font& get_font() const override { return font_; }

protected:
    Font font_;
};

// Packs the glyphs.
class PlainAtlasLayouter : public FontAtlasLayouter {
public:
    using FontAtlasLayouter::FontAtlasLayouter;
    AtlasResult layout(const std::u16string& text, int page_width) const override;
};

// Packs the glyphs stroked by the font's outline width.
class OutlinedAtlasLayouter : public FontAtlasLayouter {
public:
    using FontAtlasLayouter::FontAtlasLayouter;
    AtlasResult layout(const std::u16string& text, int page_width) const override;
};

enum AtlasKind { ATLAS_GLYPHS = 0, ATLAS_OUTLINE = 1 };

struct AtlasSize {
    int width = 0;
    int height = 0;
};

class GlyphAtlasImpl {
public:
    GlyphAtlasImpl(std::shared_ptr<const AtlasLayouter> layouter, int kind) : layouter_(std::move(layouter)), kind_(kind) {}

    void set_text(const std::u16string& text);
    void set_page_width(int width);
    AtlasSize get_size();
    int get_bottom_margin();
    std::shared_ptr<const GlyphRecords> get_records();
    // Draws the packed glyphs with BLEND_REPLACE in the font colour (glyphs)
    // or the outline colour (outline).
    void draw(const PixelBuffer& buffer);

private:
    void update();

    int page_width_ = -1;
    std::u16string text_;
    std::shared_ptr<const AtlasLayouter> layouter_;
    int kind_;
    AtlasResult result_;
    AtlasSize size_;
    int bottom_margin_ = 0;
};

// A shared handle; a default-made one holds no atlas.
class GlyphAtlas {
public:
    GlyphAtlas() = default;
    GlyphAtlas(std::shared_ptr<const AtlasLayouter> layouter, int kind)
        : impl_(std::make_shared<GlyphAtlasImpl>(std::move(layouter), kind))
    {
    }

    explicit operator bool() const { return impl_ != nullptr; }
    void set_text(const std::u16string& text) const { impl_->set_text(text); }
    void set_page_width(int width) const { impl_->set_page_width(width); }
    AtlasSize get_size() const { return impl_->get_size(); }
    int get_bottom_margin() const { return impl_->get_bottom_margin(); }
    std::shared_ptr<const GlyphRecords> get_records() const { return impl_->get_records(); }
    void draw(const PixelBuffer& buffer) const { impl_->draw(buffer); }

private:
    std::shared_ptr<GlyphAtlasImpl> impl_;
};

// A font's glyph page and, when the font is outlined, its outline page;
// each made on first request.
class GlyphAtlasSet {
public:
    explicit GlyphAtlasSet(const Font& font) : font_(font) {}

    GlyphAtlas get_glyph_atlas();
    // Empty when the font's outline is not enabled.
    GlyphAtlas get_outline_atlas();

private:
    Font font_;
    GlyphAtlas glyphs_;
    GlyphAtlas outline_;
};

} // namespace TrueText
