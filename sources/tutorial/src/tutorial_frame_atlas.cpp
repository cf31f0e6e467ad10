/*
 * Reads the sizes of the hint frame's pictures from an XML atlas and keeps them in one shared
 * table. The table is loaded at the first Get and lives until Reset, after which the next Get
 * reads the file again. A reference from Get must therefore not be kept across a Reset.
 */
#include "quobble/tutorial/tutorial_frame_atlas.h"

#include <cmath>
#include <memory>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "quobble/kit/xml_file.h"

namespace {

constexpr const char* tutorial_frame_atlas_where = "TutorialFrameAtlas";

std::unique_ptr<TutorialFrameAtlas>& table()
{
    static std::unique_ptr<TutorialFrameAtlas> atlas;
    return atlas;
}

float ReadSize(const norv::xml::parser::Node& frame, const char* attribute, const norv::FilesystemString& atlas)
{
    float size = 0;
    // NaN, infinity and negative sizes are refused here, as the layout computes with these numbers
    // unchecked.
    if (!norv::converter::convert(frame.GetAttribute(attribute), &size) || !std::isfinite(size) || size < 0)
        throw norv::GluckBadResource(tutorial_frame_atlas_where,
                                     "Frame \"" + frame.GetAttribute("Name") + "\" has an invalid " + attribute,
                                     atlas);
    return size;
}

} // namespace

const char* const TutorialFrameAtlas::file_name = "data/tutorials/frame.atlas";

TutorialFrameAtlas::TutorialFrameAtlas(const norv::FilesystemString& name)
{
    const auto document = LoadXmlFile(name, tutorial_frame_atlas_where);
    for (const norv::xml::parser::Node& frame : document->GetRoot().GetChildren("Frame")) {
        const float width = ReadSize(frame, "Width", name);
        const float height = ReadSize(frame, "Height", name);
        frames_.push_back({frame.GetAttribute("Name"), {width, height}});
    }
}

const TutorialFrameAtlas& TutorialFrameAtlas::Get()
{
    std::unique_ptr<TutorialFrameAtlas>& atlas = table();
    // If loading throws, the pointer stays null and the next Get tries again.
    if (atlas == nullptr)
        atlas = std::make_unique<TutorialFrameAtlas>(norv::FilesystemString(file_name, true));
    return *atlas;
}

void TutorialFrameAtlas::Reset()
{
    table().reset();
}

norv::math::Vector2<float> TutorialFrameAtlas::GetSize(const norv::String& name) const
{
    for (const Frame& frame : frames_) {
        if (frame.name == name)
            return frame.size;
    }
    // An unknown name has no size and is no error. Of two frames with one name the first counts.
    return {0, 0};
}

norv::math::Vector2<float> TutorialFrameAtlas::GetCornerSize() const
{
    return GetSize("cornerLB");
}
