/*
 * Turns text into typed values, and some values back into text. Most convert overloads only choose
 * a parser, a word table or a transcoder and hand it to a template in the unnamed namespace, whose
 * bool result says whether the text was usable. A Rect and transcoded text are assigned once the
 * entire conversion has succeeded, whereas the vector overloads parse straight into the target.
 */
#include "norv/core/converter.h"

#include <initializer_list>

#include "norv/core/code_page.h"
#include "norv/core/enum_name.h"
#include "norv/core/number_format.h"
#include "norv/core/number_parse.h"

namespace norv::converter {

namespace {

// Each number starts where the previous one stopped; the first that finds no
// number ends the reading.
bool read_floats(const String& text, std::initializer_list<float*> components)
{
    // Text left over after the last component is not looked at: the reading succeeds as soon as
    // the listed components are filled.
    const char* p = text.begin();
    for (float* component : components) {
        p = convert::parse_float(p, text.end(), component);
        if (p == nullptr)
            return false;
    }
    return true;
}

template <class C, class T>
bool read_number(const BasicString<C>& text, const C* (*parse)(const C*, const C*, T*), T* target)
{
    // A null return is the one sign of failure. Where the parser stopped is dropped, so trailing
    // text does not make the conversion fail here.
    return parse(text.begin(), text.end(), target) != nullptr;
}

template <class C>
bool copy_text(const BasicString<C>& text, BasicString<C>* target)
{
    // A buffer of its own, not one shared with the source's.
    *target = BasicString<C>(text.begin(), text.end());
    return true;
}

// Only a successful conversion is assigned, so a failed one leaves the target.
template <class From, class To>
bool transcode(const From& text, To* target, bool (*conversion)(const From&, To&))
{
    To converted;
    if (!conversion(text, converted))
        return false;
    *target = converted;
    return true;
}

template <class C>
bool convert_word(const BasicString<C>& text, const EnumName<std::uint8_t, C>* table, bool* target)
{
    // A word that is not in the table leaves the target as it was.
    const auto* row = lookup_word(table, text.begin(), text.end());
    if (row == nullptr)
        return false;
    *target = row->value != 0;
    return true;
}

} // namespace

bool convert(const String& text, int* target)
{
    return read_number(text, convert::parse_int, target);
}

bool convert(const String& text, unsigned* target)
{
    return read_number(text, convert::parse_unsigned, target);
}

bool convert(const String& text, float* target)
{
    return read_number(text, convert::parse_float, target);
}

bool convert(const String& text, double* target)
{
    return read_number(text, convert::parse_double, target);
}

bool convert(const String& text, bool* target)
{
    return convert_word(text, boolean_names, target);
}

bool convert(const String& text, math::Vector2<float>* target)
{
    return read_floats(text, {&target->x, &target->y});
}

bool convert(const String& text, math::Vector3<float>* target)
{
    // Written in place: a text that ends after two numbers returns false with x and y already
    // parsed.
    return read_floats(text, {&target->x, &target->y, &target->z});
}

bool convert(const String& text, math::Rect<float>* target)
{
    // Read into a local, so a text with three numbers fails without touching the target's x, y and
    // width.
    math::Rect<float> rect;
    if (!read_floats(text, {&rect.x, &rect.y, &rect.width, &rect.height}))
        return false;
    *target = rect;
    return true;
}

bool convert(const String& text, Atom* target)
{
    *target = Atom(text);
    return true;
}

bool convert(const String& text, String* target)
{
    return copy_text(text, target);
}

bool convert(const String& text, WString* target)
{
    return transcode(text, target, convert::to_wide);
}

// The target's own case setting is passed on, because the assignment overwrites that flag along
// with the text.
bool convert(const String& text, FilesystemString* target)
{
    *target = FilesystemString(text, target->is_lower_case());
    return true;
}

bool convert(const WString& text, int* target)
{
    return read_number(text, convert::parse_int_wide, target);
}

bool convert(const WString& text, float* target)
{
    return read_number(text, convert::parse_float_wide, target);
}

bool convert(const WString& text, double* target)
{
    return read_number(text, convert::parse_double_wide, target);
}

bool convert(const WString& text, bool* target)
{
    return convert_word(text, boolean_names_wide, target);
}

bool convert(const WString& text, Atom* target)
{
    return target->assign(text.begin(), text.end());
}

bool convert(const WString& text, WString* target)
{
    return copy_text(text, target);
}

bool convert(const WString& text, String* target)
{
    return transcode(text, target, convert::to_narrow);
}

bool convert(const Atom& atom, String* target)
{
    *target = atom.get_name();
    return true;
}

void append_text(String& text, bool value)
{
    // The bool becomes 0 or 1, and the row is used without a null check, so the table must keep a
    // row for both values.
    const auto* row = lookup_value(boolean_names, static_cast<std::uint8_t>(value));
    text.append(row->first, row->last);
}

void append_text(String& text, const math::Vector3<float>& value)
{
    char buffer[convert::number_buffer_size];
    // Empty before the first component and a space afterwards, which gives two spaces for three
    // numbers and none at either end.
    const char* separator = "";
    for (const float component : {value.x, value.y, value.z}) {
        text += separator;
        // The returned length marks the end of the number, so the buffer needs no terminator and
        // can be reused.
        text.append(buffer, buffer + convert::format_float(buffer, component));
        separator = " ";
    }
}

} // namespace norv::converter
