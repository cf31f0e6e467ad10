/*
 * Writes elements, attributes and text as XML to out_, with special characters replaced by
 * references. write_element leaves its start tag unfinished while the object writes back through
 * this same writer; state_ records whether that tag is still open, so that a child, the text or
 * the element's end can finish it. Attributes therefore have to come before children and text. The
 * narrow attribute overloads turn their value into text and end in one quoted write, and depth_
 * sets the indentation.
 */
#include "norv/xml/writer.h"

#include <algorithm>
#include <cstring>

#include "norv/core/code_page.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/number_format.h"

namespace norv::xml {

namespace {

// Line breaks and tabs too: a reader turns them into blanks inside a value.
constexpr const char* double_quoted_specials = "&<\"\t\n\r";
constexpr const char* single_quoted_specials = "&<'\t\n\r";
// The > is escaped so that ]]> cannot appear in text, and the carriage return because a reader
// turns a bare one into a line feed. Tabs and line feeds survive in text as they are.
constexpr const char* text_specials = "&<>\r";

// Every character of the lists above has one.
const char* reference_for(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '\t':
        return "&#9;";
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    // A character added to a list needs a case here, as write_escaped passes the result on to
    // strlen.
    default:
        return nullptr;
    }
}

// XML 1.0 cannot hold NUL, the other control characters below the blank but
// tab and line breaks, U+FFFE, U+FFFF or bytes that are not UTF-8, not even
// as references.
bool is_xml_text(const char* first, const char* last)
{
    bool ascii = true;
    for (const char* p = first; p != last; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        ascii = ascii && byte < 0x80;
    }
    if (ascii)
        return true;
    WString wide;
    return convert::to_wide(first, last, wide) &&
           std::none_of(wide.begin(), wide.end(), [](char16_t c) { return c == u'\ufffe' || c == u'\uffff'; });
}

void check_xml_text(const char* first, const char* last, const char* where, const String& what)
{
    if (!is_xml_text(first, last))
        throw Gluck(where, what + " holds a character XML cannot hold");
}

template <class C>
bool contains(const C* first, const C* last, C c)
{
    return std::find(first, last, c) != last;
}

} // namespace

bool Writer::write_attribute_double(const String& name, const char* first, const char* last)
{
    return write_quoted(name, first, last, '"');
}

bool Writer::write_attribute_single(const String& name, const char* first, const char* last)
{
    return write_quoted(name, first, last, '\'');
}

bool Writer::write_element(const String& name, Object& object)
{
    // The parent's start tag is still open when its first child arrives.
    if (state_ == State::tag_open || state_ == State::tag_with_attributes)
        write(">\n");
    write_tabs();
    write("<");
    write(name.begin(), name.end());
    ++depth_;
    state_ = State::tag_open;

    object.SaveAttributes(*this);
    object.SaveNodes(*this);
    object.SaveValue(*this);

    --depth_;
    // Still open here means that the object wrote no child and no text, so the tag closes itself.
    if (state_ == State::tag_open || state_ == State::tag_with_attributes) {
        write("/>\n");
    } else {
        // Tabs after text would become part of that text.
        if (state_ != State::text)
            write_tabs();
        write("</");
        write(name.begin(), name.end());
        write(">\n");
    }
    // Tells the parent that it has content and needs an end tag.
    state_ = State::closed;
    return true;
}

bool Writer::write_value(const char* text, int length)
{
    // A negative length counts as 0. Even empty text finishes the start tag, so the element then
    // gets a separate end tag.
    const char* end = text + std::max(length, 0);
    check_xml_text(text, end, "norv::xml::Writer::write_value", "The text");
    if (state_ == State::tag_open || state_ == State::tag_with_attributes)
        write(">");
    write_escaped(text, end, text_specials);
    state_ = State::text;
    return true;
}

bool Writer::write_attribute(const String& name, const char* first, const char* last)
{
    // Single quotes are taken only when the value holds a double quote and no apostrophe: say "hi"
    // needs no escapes that way. A value with both goes in double quotes, with its double quotes
    // escaped.
    if (!contains(first, last, '"') || contains(first, last, '\''))
        return write_attribute_double(name, first, last);
    return write_attribute_single(name, first, last);
}

bool Writer::write_attribute_wide(const WString& name, const char16_t* first, const char16_t* last)
{
    if (!contains(first, last, u'"') || contains(first, last, u'\''))
        return write_attribute_double_wide(name, first, last);
    return write_attribute_single_wide(name, first, last);
}

bool Writer::write_attribute(const String& name, bool value)
{
    String text;
    converter::append_text(text, value);
    return write_attribute(name, text);
}

bool Writer::write_attribute(const String& name, const math::Vector3<float>& value)
{
    String text;
    converter::append_text(text, value);
    return write_attribute(name, text);
}

bool Writer::write_attribute(const String& name, double value)
{
    char text[convert::number_buffer_size];
    const int length = convert::format_double(text, value);
    return write_attribute(name, text, text + std::max(length, 0));
}

bool Writer::write_attribute(const String& name, int value)
{
    char text[convert::number_buffer_size];
    const int length = convert::format_int(text, value);
    return write_attribute(name, text, text + std::max(length, 0));
}

bool Writer::write_attribute(const String& name, const String& value)
{
    return write_attribute(name, value.begin(), value.end());
}

bool Writer::write_attribute(const String& name, const WString& value)
{
    WString wide_name;
    if (!convert::to_wide(name, wide_name))
        return false;
    return write_attribute_wide(wide_name, value.begin(), value.end());
}

// Without this overload a string literal would pick the bool one, since pointer to bool ranks
// above a conversion through a String constructor.
bool Writer::write_attribute(const String& name, const char* value)
{
    return write_attribute(name, value, value + std::strlen(value));
}

void Writer::write(const char* text)
{
    write(text, text + std::strlen(text));
}

void Writer::write(const char* first, const char* last)
{
    out_.write(first, last);
}

void Writer::write_escaped(const char* first, const char* last, const char* specials)
{
    // run marks the start of what is not yet written, so plain stretches go out whole: a<b is
    // written as a, the reference for <, then b.
    const char* run = first;
    for (const char* p = first; p != last; ++p) {
        // strchr also finds the terminator of specials, so a NUL must not get here; write_value
        // and write_quoted reject it beforehand.
        if (std::strchr(specials, *p) == nullptr)
            continue;
        write(run, p);
        write(reference_for(*p));
        run = p + 1;
    }
    write(run, last);
}

void Writer::write_tabs()
{
    for (int i = 0; i < depth_; ++i)
        write("\t");
}

bool Writer::write_quoted(const String& name, const char* first, const char* last, char quote)
{
    // Checked before the first write, so a throw leaves no half-written attribute behind.
    check_xml_text(first, last, "norv::xml::Writer::write_attribute", "Attribute " + name);
    const char equals_quote[] = {'=', quote};
    write(" ");
    write(name.begin(), name.end());
    write(equals_quote, equals_quote + 2);
    write_escaped(first, last, quote == '"' ? double_quoted_specials : single_quoted_specials);
    write(&quote, &quote + 1);
    state_ = State::tag_with_attributes;
    return true;
}

} // namespace norv::xml
