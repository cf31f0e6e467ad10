/*
 * Loads the dimensions of the game screen and playing field when the object is built, and answers
 * the field's horizontal offset for a window width. The camera file is required and gives the
 * first values; the sizes file is optional and replaces them. Attributes go through a reader that
 * yields a finite number or throws naming the file. Field dimensions pass through one setter, so
 * scale and vertical offset stay in step with them.
 */
#include "quobble/kit/sizes.h"

#include <optional>

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/xml_file.h"

namespace {

const char sizes_where[] = "Sizes::Sizes";

// Keeps the file name by reference, so the name must outlive the reader; both callers declare it
// first in the same scope.
class AttributeReader {
public:
    AttributeReader(const norv::xml::parser::Node& root, const norv::FilesystemString& file)
        : root_(root), file_(file)
    {
    }

    float Read(const char* element, const char* attribute) const
    {
        const norv::xml::parser::Node node = root_.GetChild(element);
        const std::optional<float> value = ParseFiniteFloat(node.GetAttribute(attribute));
        if (!value)
            Fail(element, attribute);
        return *value;
    }

    float ReadSize(const char* element, const char* attribute) const
    {
        const float value = Read(element, attribute);
        // Zero and negative sizes fail here, while offsets and the coefficient go through Read
        // alone and may be either.
        if (!(value > 0))
            Fail(element, attribute);
        return value;
    }

private:
    [[noreturn]] void Fail(const char* element, const char* attribute) const
    {
        throw norv::GluckBadResource(sizes_where, norv::String("Invalid number: ") + element + " " + attribute, file_);
    }

    norv::xml::parser::Node root_;
    const norv::FilesystemString& file_;
};

} // namespace

Sizes::Sizes()
{
    // The camera must come first: in the other order its values would overwrite those of the sizes
    // file.
    ReadCamera();
    ReadSizes();
}

// A field of 1200 x 900 gives scale 1200 / 960 = 1.25 and vertical offset 900 - 1200 / 1.5 = 100.
void Sizes::SetField(float width, float height)
{
    game_field_width_ = width;
    game_field_height_ = height;
    // In double, stored as float.
    scale_ = static_cast<float>(double{width} / 960);
    vertical_offset_ = static_cast<float>(double{height} - double{width} / 1.5);
}

void Sizes::ReadCamera()
{
    const norv::FilesystemString file("data/default.camera", true);
    const auto document = LoadXmlFile(file, sizes_where);
    const AttributeReader camera(document->GetRoot(), file);
    const float width = camera.ReadSize("CameraParallel", "Width");
    const float height = camera.ReadSize("CameraParallel", "Height");
    SetField(width, height);
    game_screen_width_ = width;
    game_screen_height_ = height;
}

void Sizes::ReadSizes()
{
    const norv::FilesystemString file("data/sizes.xml", true);
    const auto document = LoadOptionalXmlFile(file, sizes_where);
    // Without the file the camera's dimensions stand, and the offset and coefficient stay
    // untouched.
    if (!document)
        return;
    const norv::xml::parser::Node root = document->GetRoot();
    const AttributeReader sizes(root, file);
    game_screen_width_ = sizes.ReadSize("GameScreen", "Width");
    game_screen_height_ = sizes.ReadSize("GameScreen", "Height");
    const float width = sizes.ReadSize("GameField", "Width");
    const float height = sizes.ReadSize("GameField", "Height");
    field_offset_x_ = sizes.Read("GameField", "OffsetX");
    SetField(width, height);
    // The element may be absent, but once present its Coefficient must parse.
    if (root.HasChild("Background"))
        background_coefficient_ = sizes.Read("Background", "Coefficient");
}

float Sizes::GetFieldOffsetX(unsigned window_width) const
{
    // Only a window narrower than the game screen loses the offset: with a screen width of 1024,
    // 1000 gives 0 and 1024 gives the stored offset.
    return double{game_screen_width_} > static_cast<double>(window_width) ? 0.0f : field_offset_x_;
}

float Sizes::GetFieldOffsetX() const
{
    return GetFieldOffsetX(GetWindowSize().width);
}
