/*
 * Loads a font in two steps: a probe parses the document just to learn its root element's name,
 * then the class chosen by that name is built. The bitmap and TrueType kinds are given the same
 * stream to parse again, while a symbol atlas is given only the name.
 */
#include "norv/font/generic_font_rep.h"

#include <memory>

#include "norv/core/gluck.h"
#include "norv/font/proportional.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/stream_resource.h"

namespace norv::font {

namespace {

// Accepts every attribute and element below the document element, whose
// name it keeps: one reading tells the kind.
class RootProbe final : public xml::ObjectANSI {
public:
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override
    {
        if (root_.size() == 0)
            root_ = name;
        return parser.ParseObject(everything_);
    }

    const String& get_root() const { return root_; }

private:
    class Everything final : public xml::ObjectANSI {
    public:
        // Hands itself to the parser for nested elements, so one object without state serves every
        // depth.
        bool OnNode(xml::StreamResourceImpl& parser, const String&) override { return parser.ParseObject(*this); }
        bool OnAttribute(xml::StreamResourceImpl&, const String&, const String&) override { return true; }
    };

    String root_;
    Everything everything_;
};

// The document element's name; empty when the document does not read.
String probe_root(resource::Resource& stream)
{
    RootProbe probe;
    xml::StreamResource parser(&stream);
    try {
        if (!parser.parse(probe))
            return String();
    } catch (const Gluck&) {
        // A parse that throws Gluck counts as an empty name, which matches no kind, so the
        // constructor reports it just like an unknown root.
        return String();
    }
    return probe.get_root();
}

} // namespace

GenericFontRep::GenericFontRep(const FilesystemString& name)
{
    const std::unique_ptr<resource::Resource> stream = xml::open_document(name);
    // A document that does not open also gives an empty root, so the branches below dereference
    // the stream only when there is one.
    const String root = stream != nullptr ? probe_root(*stream) : String();
    if (root == "Font")
        font_ = std::make_unique<Proportional>(*stream, name);
    else if (root == "TrueTypeFont")
        font_ = std::make_unique<TrueType>(*stream, name);
    else if (root == "SymbolAtlas")
        font_ = std::make_unique<lib3d::node::text::SymbolAtlas>(name);
    else
        throw GluckBadResource("norv::font::GenericFontRep::GenericFontRep", "load() failed", name);
}

} // namespace norv::font
