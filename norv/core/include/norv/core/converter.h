#pragma once
// Attribute text into fields, and field values back into text.
//
// Each convert answers whether the text held a value for the target. Numbers
// read from the start of the text and ignore what follows them ("12abc" is
// 12); their targets are written as the number grammars say (see
// number_parse.h). Vector components are numbers one after another, each
// ended by any single character ("1.5,2", "1 2 3"). Words, atoms and strings
// take the whole text.

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/rect.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"

namespace norv::converter {

bool convert(const String& text, int* target);
bool convert(const String& text, unsigned* target);
bool convert(const String& text, float* target);
bool convert(const String& text, double* target);
// One of the boolean words (enum_name.h); any other text leaves the target.
bool convert(const String& text, bool* target);
bool convert(const String& text, math::Vector2<float>* target);
// Components read before a missing one stay written.
bool convert(const String& text, math::Vector3<float>* target);
// x, y, width, height: all four or the rectangle stays as it was.
bool convert(const String& text, math::Rect<float>* target);
bool convert(const String& text, Atom* target);
bool convert(const String& text, String* target);
// False, leaving the target, when the text is not valid UTF-8.
bool convert(const String& text, WString* target);
// Normalised with the target's own lower-case flag.
bool convert(const String& text, FilesystemString* target);

bool convert(const WString& text, int* target);
bool convert(const WString& text, float* target);
bool convert(const WString& text, double* target);
bool convert(const WString& text, bool* target);
// False, leaving the target, when the text is not valid UTF-16.
bool convert(const WString& text, Atom* target);
bool convert(const WString& text, WString* target);
// False, leaving the target, when the text is not valid UTF-16.
bool convert(const WString& text, String* target);

bool convert(const Atom& atom, String* target);

// "false" or "true".
void append_text(String& text, bool value);
// The components as "%g" formats them, separated by single spaces: "1 2.5 -3".
void append_text(String& text, const math::Vector3<float>& value);

} // namespace norv::converter
