#pragma once
// Reading the items and custom properties of level files. Failures throw
// norv::Gluck; the level loader adds the file's name.
//
// An item's values are the texts of its child elements; a custom property's
// value is the text of its "string" child when it has one, else its own
// text. An empty or blank text reads 0. A text that is not a number, or a number that
// is not finite as a float or (read as an integer) outside int, is refused
// with "Invalid number: " and the element's or the property's name.

#include "norv/core/basic_string.h"
#include "norv/math/vector2.h"
#include "norv/xml/parser/node.h"

namespace ValueReader {

// Throws "Unable to find node " + name for a null node.
void CheckNodeForNull(const norv::xml::parser::Node& node, const char* name);

// The required child's "X" and "Y".
norv::math::Vector2<float> ReadVector2(const norv::xml::parser::Node& item, const char* name);
// The required child's text as a number.
float ReadFloat(const norv::xml::parser::Node& item, const char* name);
// The required child's text.
norv::String ReadString(const norv::xml::parser::Node& item, const char* name);

// Both throw when the element has no "CustomProperties".
// The text of the first property of that name, or empty without one.
norv::String ReadCustomProperty(const norv::xml::parser::Node& element, const char* name);
bool IsCustomPropertyExist(const norv::xml::parser::Node& element, const char* name);

// The property's number truncated toward zero.
int ReadIntProperty(const norv::xml::parser::Node& element, const char* name);
float ReadFloatProperty(const norv::xml::parser::Node& element, const char* name);

} // namespace ValueReader
