/*
 * Takes names and values as char16_t text, converts them to narrow strings and hands them to the
 * narrow writing methods, so that escaping and tag state are handled in one place. Conversion
 * comes first: when it fails the result is false and nothing has been written.
 */
#include "norv/xml/stream_writer.h"

#include "norv/core/code_page.h"

namespace norv::xml {

namespace {

using AttributeSlot = bool (Writer::*)(const String&, const char*, const char*);

// slot keeps the quote the caller has already picked; write_attribute would scan the value and
// pick again.
bool write_narrowed(Writer& writer, AttributeSlot slot, const WString& name, const char16_t* first,
                    const char16_t* last)
{
    String narrow_name;
    String narrow_value;
    if (!convert::to_narrow(name, narrow_name) || !convert::to_narrow(first, last, narrow_value))
        return false;
    return (writer.*slot)(narrow_name, narrow_value.begin(), narrow_value.end());
}

} // namespace

bool StreamWriter::write_attribute_double_wide(const WString& name, const char16_t* first, const char16_t* last)
{
    return write_narrowed(*this, &Writer::write_attribute_double, name, first, last);
}

bool StreamWriter::write_attribute_single_wide(const WString& name, const char16_t* first, const char16_t* last)
{
    return write_narrowed(*this, &Writer::write_attribute_single, name, first, last);
}

bool StreamWriter::write_element_wide(const WString& name, Object& object)
{
    String narrow_name;
    if (!convert::to_narrow(name, narrow_name))
        return false;
    return write_element(narrow_name, object);
}

} // namespace norv::xml
