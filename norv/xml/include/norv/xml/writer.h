#pragma once
// Writes objects of the object model as indented XML in one pass: an
// element's start tag, then what the object's save hooks write, then "/>"
// when only attributes were written, else the end tag. No declaration is
// written; the caller writes it before the first element.
//
// Attribute values go between whichever quote they lack; '&', '<', the quote
// itself, tabs and line breaks are written as references, so every value
// reads back as written. Text escapes '&', '<', '>' and carriage returns. A
// value or text that XML cannot hold at all (control characters, NUL, bytes
// that are not UTF-8) throws norv::Gluck before any of it is written.

#include "norv/core/basic_string.h"
#include "norv/core/output_stream.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::xml {

class Writer {
public:
    // Not owned; the writer ignores what the stream answers.
    explicit Writer(OutputStream& out) : out_(out) {}
    virtual ~Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The attribute writers belong in SaveAttributes: they add to the start
    // tag that is open.
    virtual bool write_attribute_double_wide(const WString& name, const char16_t* first, const char16_t* last) = 0;
    virtual bool write_attribute_double(const String& name, const char* first, const char* last);
    virtual bool write_attribute_single_wide(const WString& name, const char16_t* first, const char16_t* last) = 0;
    virtual bool write_attribute_single(const String& name, const char* first, const char* last);
    virtual bool write_element_wide(const WString& name, Object& object) = 0;
    virtual bool write_element(const String& name, Object& object);
    // Text inside the current element; its end tag follows on the same line.
    virtual bool write_value(const char* text, int length);

    // Picks the quote the value lacks; a value with both kinds goes between
    // double quotes.
    bool write_attribute(const String& name, const char* first, const char* last);
    bool write_attribute_wide(const WString& name, const char16_t* first, const char16_t* last);

    // "false" or "true".
    bool write_attribute(const String& name, bool value);
    // The components as "%g" formats them, separated by single blanks.
    bool write_attribute(const String& name, const math::Vector3<float>& value);
    bool write_attribute(const String& name, double value);
    bool write_attribute(const String& name, int value);
    bool write_attribute(const String& name, const String& value);
    // UTF-16 text, through the wide attribute operations; false, writing
    // nothing, when the name is not UTF-8.
    bool write_attribute(const String& name, const WString& value);
    // Without it a literal would pick the bool form.
    bool write_attribute(const String& name, const char* value);

private:
    enum class State {
        tag_open,            // a start tag is open and has no attribute yet
        tag_with_attributes, // a start tag is open and has attributes
        closed,              // nothing is open
        text,                // text was written into the current element
    };

    void write(const char* text);
    void write(const char* first, const char* last);
    // The bytes, with a reference in place of each character of specials.
    void write_escaped(const char* first, const char* last, const char* specials);
    void write_tabs();
    bool write_quoted(const String& name, const char* first, const char* last, char quote);

    OutputStream& out_;
    State state_ = State::closed;
    int depth_ = 0;
};

} // namespace norv::xml
