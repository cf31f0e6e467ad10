/*
 * Reads strings, numbers and vectors out of XML nodes, either from a named child element or from a
 * named entry under "CustomProperties". Both routes first reduce the node to its text, and numeric
 * reads then share one conversion that takes the parser as an argument. Failures throw with the
 * name of the public function and of the item asked for.
 */
#include "quobble/kit/value_reader.h"

#include <optional>

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"

namespace {

using XmlNode = norv::xml::parser::Node;

norv::String text_of(const XmlNode& node)
{
    return node.HasValue() ? node.GetValue() : norv::String();
}

XmlNode required_child(const XmlNode& item, const char* name)
{
    const XmlNode child = item.GetChild(name);
    ValueReader::CheckNodeForNull(child, name);
    return child;
}

// Blank text counts as 0, and only text the parser refuses throws, so an element left empty reads
// as 0 while a malformed one is an error.
template <class T>
T number(const norv::String& text, std::optional<T> (*parse)(const norv::String&), const char* where,
         const char* name)
{
    // Tested before parsing, so that blank text never reaches the error below.
    if (IsBlankText(text))
        return 0;
    const std::optional<T> value = parse(text);
    if (!value)
        throw norv::Gluck(where, norv::String("Invalid number: ") + name);
    return *value;
}

// The first "Property" of that name, or a null node.
XmlNode find_property(const XmlNode& element, const char* name, const char* where)
{
    // A missing container throws, whereas a missing entry only gives a null node;
    // IsCustomPropertyExist therefore also throws on an element without "CustomProperties".
    const XmlNode properties = element.GetChild("CustomProperties");
    if (!properties)
        throw norv::Gluck(where, "Unable to find CustomProperties");
    for (const XmlNode& property : properties.GetChildren("Property")) {
        if (property.GetAttribute("Name") == name)
            return property;
    }
    return XmlNode();
}

} // namespace

namespace ValueReader {

void CheckNodeForNull(const XmlNode& node, const char* name)
{
    if (!node)
        throw norv::Gluck("ValueReader::CheckNodeForNull", norv::String("Unable to find node ") + name);
}

norv::math::Vector2<float> ReadVector2(const XmlNode& item, const char* name)
{
    const XmlNode vector = required_child(item, name);
    // Braces evaluate in order, so when both parts are missing the error names X.
    return {ReadFloat(vector, "X"), ReadFloat(vector, "Y")};
}

float ReadFloat(const XmlNode& item, const char* name)
{
    return number(text_of(required_child(item, name)), ParseFiniteFloat, "ValueReader::ReadFloat", name);
}

norv::String ReadString(const XmlNode& item, const char* name)
{
    return text_of(required_child(item, name));
}

norv::String ReadCustomProperty(const XmlNode& element, const char* name)
{
    const XmlNode property = find_property(element, name, "ValueReader::ReadCustomProperty");
    const XmlNode string = property.GetChild("string");
    // The text may sit in a nested "string" element or directly in the property. The nested one
    // wins even when it has no value: the result is then empty, with no fallback to the property's
    // own text.
    return text_of(string ? string : property);
}

bool IsCustomPropertyExist(const XmlNode& element, const char* name)
{
    return static_cast<bool>(find_property(element, name, "ValueReader::IsCustomPropertyExist"));
}

int ReadIntProperty(const XmlNode& element, const char* name)
{
    // A property that exists without text gives 0, as in ReadFloatProperty.
    return number(ReadCustomProperty(element, name), ParseTruncatedInt, "ValueReader::ReadIntProperty", name);
}

float ReadFloatProperty(const XmlNode& element, const char* name)
{
    return number(ReadCustomProperty(element, name), ParseFiniteFloat, "ValueReader::ReadFloatProperty", name);
}

} // namespace ValueReader
