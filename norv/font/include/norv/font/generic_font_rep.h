#pragma once
// A font loaded from its description resource; the root element names the
// kind: "Font" a proportional bitmap font, "TrueTypeFont" a TrueType font,
// "SymbolAtlas" a symbol atlas.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/font/font_kind.h"

namespace norv::font {

class GenericFontRep {
public:
    // Throws norv::GluckBadResource naming the resource when it does not
    // load (the kind's own failure, or "load() failed" for an unknown root).
    explicit GenericFontRep(const FilesystemString& name);
    GenericFontRep(const GenericFontRep&) = delete;
    GenericFontRep& operator=(const GenericFontRep&) = delete;

    FontKind& get_font() const { return *font_; }

private:
    std::unique_ptr<FontKind> font_;
};

} // namespace norv::font
