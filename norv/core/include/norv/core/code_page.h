#pragma once
// Conversion between the engine's 8-bit text, which is UTF-8, and UTF-16.

#include "norv/core/basic_string.h"

namespace norv::convert {

// Each replaces out with the converted text, sized to its converted length,
// and answers false, leaving out empty, on invalid input (bad UTF-8, an
// unpaired surrogate).
bool to_wide(const char* first, const char* last, WString& out);
bool to_narrow(const char16_t* first, const char16_t* last, String& out);

inline bool to_wide(const String& text, WString& out) { return to_wide(text.begin(), text.end(), out); }
inline bool to_narrow(const WString& text, String& out) { return to_narrow(text.begin(), text.end(), out); }

} // namespace norv::convert
