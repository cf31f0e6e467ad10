/*
 * Reads an atlas document, one picture name plus a list of named rectangles in it, and answers
 * lookups of those rectangles by index or by name. load parses into a temporary AtlasDefinition,
 * whose OnNode hands each Frame element to a FrameLoader, and fills the rep only after the whole
 * document has parsed. Before that, the frame lookups throw and the size queries answer 0.
 */
#include "norv/lib3d/material/atlas.h"

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/number_parse.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::material {
namespace {

// The loader of one "Frame" element; attributes apply in document order.
class FrameLoader : public xml::ObjectANSI {
public:
    explicit FrameLoader(AtlasFrame& frame) : frame_(frame) {}

    bool OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "Name")
            return converter::convert(value, &frame_.name);
        if (name == "X")
            return converter::convert(value, &frame_.X);
        if (name == "Y")
            return converter::convert(value, &frame_.Y);
        if (name == "Width")
            return converter::convert(value, &frame_.Width);
        if (name == "Height")
            return converter::convert(value, &frame_.Height);
        // Rect sets all four fields at once, so whichever of Rect and the single attributes comes
        // later in the element wins.
        if (name == "Rect")
            return read_rect(value);
        return false;
    }

private:
    // Four integers; without the fourth the height stays as it was, and
    // fewer than three numbers refuse the attribute.
    bool read_rect(const String& value)
    {
        // Starting from the current values lets a Rect of three numbers keep the height: with
        // Height already 32, a Rect of 1, 2 and 16 leaves numbers[3] at 32.
        int numbers[4] = {frame_.X, frame_.Y, frame_.Width, frame_.Height};
        const char* at = value.begin();
        int read = 0;
        for (; read < 4 && at != nullptr && at != value.end(); ++read)
            at = convert::parse_int(at, value.end(), &numbers[read]);
        // The loop also counts the read that made at null, so it is taken back: three good numbers
        // and a bad fourth give 4, then 3, and pass. A null begin() gives -1 and is refused below.
        if (at == nullptr)
            --read;
        if (read < 3)
            return false;
        frame_.X = numbers[0];
        frame_.Y = numbers[1];
        frame_.Width = numbers[2];
        frame_.Height = numbers[3];
        return true;
    }

    AtlasFrame& frame_;
};

} // namespace

bool AtlasDefinition::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Frame")
        return false;
    AtlasFrame frame;
    FrameLoader loader(frame);
    if (!parser.ParseObject(loader))
        return false;
    // Checked only once the element is complete, because the size may come from Width, Height or
    // Rect in any order.
    if (frame.Width <= 0 || frame.Height <= 0)
        throw Gluck("norv::lib3d::material::AtlasDefinition::OnNode", "Atlas width and height should be greater then 0");
    frames.push_back(frame);
    return true;
}

bool AtlasDefinition::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "TextureSrc")
        return converter::convert(value, &texture_source);
    return false;
}

void TextureAtlasRep::load(const FilesystemString& name)
{
    const auto stream = xml::open_document(name);
    AtlasDefinition definition;
    xml::Root root(definition, "Atlas");
    xml::StreamResource parser(stream.get(), name);
    if (!parser.parse(root))
        throw GluckBadResource("norv::lib3d::material::TextureAtlasRep::load", "Failed to load atlas definition resource",
                               name);
    // The rep's members change only from here on, so a document that fails to parse leaves them as
    // they were.
    texture_ = std::make_unique<TextureSimple>(Atom(), TextureDefinition(definition.texture_source, false));
    frames_ = definition.frames;
    loaded_ = true;
}

const AtlasFrame* TextureAtlasRep::GetFrame(int index) const
{
    // As unsigned, -1 becomes the largest value, so one comparison refuses negative indices as
    // well as those past the end.
    if (static_cast<unsigned>(index) >= frames_.size())
        throw Gluck("norv::lib3d::material::TextureAtlasRep::GetFrame",
                    String::format("Frame index %u is out of range", static_cast<unsigned>(index)));
    // The result points into frames_, so it holds only until that container is assigned again or
    // destroyed.
    return &frames_[static_cast<unsigned>(index)];
}

const AtlasFrame* TextureAtlasRep::GetFrame(const Atom& name) const
{
    // The first match in document order wins; a later frame of the same name can be reached only
    // by its index.
    for (const AtlasFrame& frame : frames_) {
        if (frame.name == name)
            return &frame;
    }
    String text;
    converter::convert(name, &text);
    throw Gluck("norv::lib3d::material::TextureAtlasRep::GetFrame", "Can't found frame \"" + text + "\"");
}

int TextureAtlasRep::get_picture_width(bool request) const
{
    if (frames_.empty() || !texture_)
        return 0;
    return texture_->get_rep().get_width(request);
}

int TextureAtlasRep::get_picture_height(bool request) const
{
    if (frames_.empty() || !texture_)
        return 0;
    return texture_->get_rep().get_height(request);
}

} // namespace norv::lib3d::material
