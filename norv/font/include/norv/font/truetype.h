#pragma once
// A font description drawn by the text library: root "TrueTypeFont" with
// the face resource, size, colour, outline and shadow.

#include <memory>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/font/font_kind.h"
#include "norv/math/vector3.h"
#include "norv/resource/resource.h"
#include "norv/xml/object.h"
#include "truetext/font.h"

namespace norv::font {

struct TrueTypeDescription {
    String face;
    float size = 0.0f;
    math::Vector3<float> color{0, 0, 0};
    bool outline = false;
    float outline_width = 0.0f;
    math::Vector3<float> outline_color{0, 0, 0};
    bool shadow = false;
    int shadow_offset_x = 0;
    int shadow_offset_y = 0;
    math::Vector3<float> shadow_color{0, 0, 0};
};

class TrueType final : public xml::ObjectUnicode, public FontKind {
public:
    // Parses the description and builds the text library font. Throws
    // norv::GluckBadResource "load() failed" naming the resource, or the
    // face reader's "Failed to load TrueType font face." naming the face.
    TrueType(resource::Resource& stream, const FilesystemString& name);
    // Shares the text library font.
    TrueType(const TrueType& other);

    void accept(FontVisitor& visitor) override { visitor.visit(*this); }
    std::unique_ptr<FontKind> clone() const override { return copy(); }
    std::unique_ptr<TrueType> copy() const { return std::make_unique<TrueType>(*this); }

    const TrueText::Font& get_font() const { return font_; }
    const TrueTypeDescription& get_description() const { return description_; }

    bool OnAttribute(xml::StreamResourceImpl& parser, const WString& name, const WString& value) override;
    // Builds the text library font; false when the text library refuses it.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

private:
    TrueTypeDescription description_;
    TrueText::Font font_;
};

} // namespace norv::font
