/*
 * Reads a TrueType description and builds a text library font from it. The attributes are gathered
 * in description_, and the font is made when the element ends and all of them are known. The face
 * goes to the library as a function that reads the file on request, so a face that fails to load
 * is reported under its own name, not the description's.
 */
#include "norv/font/truetype.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/math/vector2.h"
#include "norv/resource/resource_manager.h"
#include "truetext/error.h"
#include "truetext/face.h"
#include "truetext/stream.h"
#include "xml_load.h"

namespace norv::font {

namespace {

// The largest font file read; a larger one is not a face of this game.
constexpr int max_face_bytes = 64 << 20;

// The face's bytes, read whole each time the text library opens the face.
std::shared_ptr<TrueText::Stream> faceReader(const FilesystemString& face)
{
    constexpr const char* where = "norv::font::`anonymous-namespace'::faceReader";
    const std::unique_ptr<resource::Resource> stream = resource::open(face);
    if (stream == nullptr || !stream->is_valid())
        throw GluckBadResource(where, "Failed to load TrueType font face.", face);
    const int size = stream->get_size();
    // Tested before the buffer is allocated, so a reported size cannot ask for more than 64 MiB;
    // exactly 67108864 bytes is still accepted.
    if (size <= 0 || size > max_face_bytes)
        throw GluckBadResource(where, "Failed to load TrueType font face.", face);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    int done = 0;
    // A read may return fewer bytes than asked for, so each one continues at done. A count of 0 or
    // less before the end means the face is incomplete, and going on would never finish.
    while (done < size) {
        const int count = stream->read(bytes.data() + done, size - done);
        if (count <= 0)
            throw GluckBadResource(where, "Failed to load TrueType font face.", face);
        done += count;
    }
    return std::make_shared<TrueText::MemoryStream>(bytes.data(), bytes.size());
}

// Channels 0-1 to the text library's bytes, alpha 255; beyond the range a
// channel saturates.
TrueText::Color to_color(const math::Vector3<float>& rgb)
{
    // Clamped as a double before the cast, because converting a number too large for an int is
    // undefined. 0.5 gives 127 (from 127.5), 1.2 gives 255 and -0.1 gives 0.
    const auto channel = [](float value) {
        const double scaled = std::trunc(static_cast<double>(value) * 255.0);
        return scaled >= 255.0 ? 255 : scaled <= 0.0 ? 0 : static_cast<int>(scaled);
    };
    return {255, channel(rgb.x), channel(rgb.y), channel(rgb.z)};
}

bool convert_vector(const WString& text, math::Vector3<float>* target)
{
    // The vector is converted from narrow text, so the attribute is narrowed first.
    String narrow;
    return converter::convert(text, &narrow) && converter::convert(narrow, target);
}

// Two numbers, each truncated; one beyond a 32-bit int is refused.
bool convert_offset(const WString& text, int* x, int* y)
{
    String narrow;
    math::Vector2<float> offset;
    if (!converter::convert(text, &narrow) || !converter::convert(narrow, &offset))
        return false;
    constexpr double limit = std::numeric_limits<int>::max();
    const double tx = std::trunc(static_cast<double>(offset.x));
    const double ty = std::trunc(static_cast<double>(offset.y));
    // Written as a negated test so that NaN, which fails every comparison, is refused too. 2.9
    // becomes 2 and -2.9 becomes -2, while 3000000000 is refused. Neither target is written unless
    // both numbers pass.
    if (!(std::abs(tx) <= limit) || !(std::abs(ty) <= limit))
        return false;
    *x = static_cast<int>(tx);
    *y = static_cast<int>(ty);
    return true;
}

} // namespace

TrueType::TrueType(resource::Resource& stream, const FilesystemString& name)
{
    if (!parse_document(stream, *this, "TrueTypeFont"))
        throw GluckBadResource("norv::font::TrueType::TrueType", "load() failed", name);
}

TrueType::TrueType(const TrueType& other) = default;

// Stores values without comparing them with each other, so the attributes may come in any order.
// One that is absent keeps its default from TrueTypeDescription, and an unknown name is refused.
bool TrueType::OnAttribute(xml::StreamResourceImpl&, const WString& name, const WString& value)
{
    TrueTypeDescription& d = description_;
    if (name == u"Face")
        return converter::convert(value, &d.face);
    if (name == u"Size")
        return converter::convert(value, &d.size);
    if (name == u"Color")
        return convert_vector(value, &d.color);
    if (name == u"Outline")
        return converter::convert(value, &d.outline);
    if (name == u"OutlineWidth")
        return converter::convert(value, &d.outline_width);
    if (name == u"OutlineColor")
        return convert_vector(value, &d.outline_color);
    if (name == u"Shadow")
        return converter::convert(value, &d.shadow);
    if (name == u"ShadowOffset")
        return convert_offset(value, &d.shadow_offset_x, &d.shadow_offset_y);
    if (name == u"ShadowColor")
        return convert_vector(value, &d.shadow_color);
    return false;
}

bool TrueType::OnEndNode(xml::StreamResourceImpl&)
{
    const TrueTypeDescription& d = description_;
    const FilesystemString face_name(d.face, true);
    const String& key = face_name.get_text();
    try {
        // The normalised name is both the face's key and what the reader opens. The function holds
        // its own copy, since the library may call it after this method has returned.
        TrueText::Font font(TrueText::Face(std::string(key.begin(), key.end()), [face_name] {
            return faceReader(face_name);
        }));
        font.set_size(d.size);
        font.set_color(to_color(d.color));
        // Width and colour reach the font only when Outline is on; otherwise they are kept in the
        // description alone. The shadow works the same way.
        if (d.outline) {
            font.outline().set_enabled(true);
            font.outline().set(d.outline_width, to_color(d.outline_color));
        }
        if (d.shadow) {
            font.shadow().set_enabled(true);
            font.shadow().set(d.shadow_offset_x, d.shadow_offset_y, to_color(d.shadow_color));
        }
        // Assigned only after every setting succeeded, so a refused font leaves font_ as it was.
        font_ = font;
    } catch (const TrueText::Error&) {
        // Just the library's own errors become false, and so "load() failed"; the GluckBadResource
        // of faceReader is not caught here.
        return false;
    }
    return true;
}

} // namespace norv::font
