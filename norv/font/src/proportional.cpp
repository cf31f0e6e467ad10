/*
 * Fills a bitmap font from its XML and looks glyphs up in it. The constructor passes the object
 * itself to the parser, whose callbacks store the font's attributes, put each letter into a map by
 * code and check the finished values when the element ends.
 */
#include "norv/font/proportional.h"

#include <cmath>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/xml/stream_resource.h"
#include "xml_load.h"

namespace norv::font {

namespace {

// One "Letter" element into a fresh symbol.
class LetterLoader final : public xml::ObjectUnicode {
public:
    bool OnAttribute(xml::StreamResourceImpl&, const WString& name, const WString& value) override
    {
        if (name == u"Code") {
            int code = 0;
            if (!converter::convert(value, &code))
                return false;
            symbol.code = static_cast<std::uint16_t>(code);
            return true;
        }
        if (name == u"Symbol") {
            // Exactly one UTF-16 unit, as wide as the code: "A" gives 65, an empty value is
            // refused. Code and Symbol set the same field, so the later of the two wins.
            if (value.size() != 1)
                return false;
            symbol.code = static_cast<std::uint16_t>(value.data()[0]);
            return true;
        }
        // An unknown attribute leaves this null and is refused instead of ignored.
        int* field = name == u"X"           ? &symbol.x
                     : name == u"Y"         ? &symbol.y
                     : name == u"Width"     ? &symbol.width
                     : name == u"Height"    ? &symbol.height
                     : name == u"BaseSkip"  ? &symbol.base_skip
                     : name == u"BaseWidth" ? &symbol.base_width
                                            : nullptr;
        return field != nullptr && converter::convert(value, field);
    }

    Symbol symbol;
};

} // namespace

Proportional::Proportional(resource::Resource& stream, const FilesystemString& name)
{
    if (!parse_document(stream, *this, "Font"))
        throw GluckBadResource("norv::font::Proportional::Proportional", "load() failed", name);
}

Proportional::Proportional(const Proportional& other) = default;

const Symbol& Proportional::get_symbol(std::uint16_t code) const
{
    auto found = symbols_.find(code);
    if (found == symbols_.end())
        found = symbols_.find(0);
    // The reference points into this font's map or its default symbol, so it must not outlive the
    // font.
    return found != symbols_.end() ? found->second : default_symbol_;
}

bool Proportional::OnAttribute(xml::StreamResourceImpl&, const WString& name, const WString& value)
{
    if (name == u"Height")
        return converter::convert(value, &height_);
    if (name == u"Width")
        return converter::convert(value, &width_);
    if (name == u"Base")
        return converter::convert(value, &base_);
    if (name == u"Size")
        return converter::convert(value, &size_);
    return false;
}

bool Proportional::OnNode(xml::StreamResourceImpl& parser, const WString& name)
{
    if (name != u"Letter")
        return false;
    LetterLoader letter;
    if (!parser.ParseObject(letter))
        return false;
    Symbol& symbol = letter.symbol;
    // Filled in once the letter is complete, from the font height read so far. With a font Height
    // of 20, a letter with Width 9 and no Height or BaseWidth gets height 20 and base_width 9.
    if (symbol.height == 0)
        symbol.height = height_;
    if (symbol.base_width == 0)
        symbol.base_width = symbol.width;
    // A repeated code replaces the earlier letter.
    symbols_[symbol.code] = symbol;
    return true;
}

bool Proportional::OnEndNode(xml::StreamResourceImpl&)
{
    // The finite test refuses an infinite size, which the comparison with zero would let through.
    return height_ > 0 && width_ > 0 && std::isfinite(size_) && size_ > 0.0;
}

} // namespace norv::font
