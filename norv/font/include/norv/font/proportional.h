#pragma once
// A bitmap font: every glyph a rectangle of one picture, which is the
// texture of the material of the Text node that uses the font.

#include <cstdint>
#include <map>
#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/font/font_kind.h"
#include "norv/resource/resource.h"
#include "norv/xml/object.h"

namespace norv::font {

// Pixels; y counted from the picture's top.
struct Symbol {
    std::uint16_t code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0; // 0 in the file: the font's height
    int base_skip = 0;
    int base_width = 0; // 0 in the file: the letter's width
};

class Proportional final : public xml::ObjectUnicode, public FontKind {
public:
    // Throws norv::GluckBadResource "load() failed" naming the resource; a
    // Height or Width of 0 or less, or a Size not above 0, fails so.
    Proportional(resource::Resource& stream, const FilesystemString& name);
    Proportional(const Proportional& other);

    void accept(FontVisitor& visitor) override { visitor.visit(*this); }
    std::unique_ptr<FontKind> clone() const override { return copy(); }
    std::unique_ptr<Proportional> copy() const { return std::make_unique<Proportional>(*this); }

    // The code's symbol, else code 0's, else the all-zero symbol.
    const Symbol& get_symbol(std::uint16_t code) const;
    int get_height() const { return height_; }
    int get_width() const { return width_; }
    int get_base() const { return base_; }
    double get_size() const { return size_; }

    bool OnAttribute(xml::StreamResourceImpl& parser, const WString& name, const WString& value) override;
    // "Letter" elements only.
    bool OnNode(xml::StreamResourceImpl& parser, const WString& name) override;
    // Refuses a Height or Width of 0 or less and a Size that is not above 0:
    // the scale divides by them.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

private:
    std::map<std::uint16_t, Symbol> symbols_;
    Symbol default_symbol_;
    int height_ = 1;
    int width_ = 1;
    int base_ = 0;
    double size_ = 1.0;
};

} // namespace norv::font
