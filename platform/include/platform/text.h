#pragma once
// Conversion between 8-bit text (UTF-8, the engine's "ANSI code page") and
// UTF-16 text.

#include <string>

namespace norv::platform {

// Both replace out with the converted text and answer false, leaving out empty,
// on invalid input (bad UTF-8, an unpaired surrogate).
bool utf8_to_utf16(const char* first, const char* last, std::u16string& out);
bool utf16_to_utf8(const char16_t* first, const char16_t* last, std::string& out);

// Lower-cases ASCII letters in place; other bytes (UTF-8 sequences) stay.
void lower_ascii(char* first, char* last);

} // namespace norv::platform

#include <cstdarg>
#include <cstddef>

namespace norv::platform {

// vsnprintf as the "C" locale formats, whatever locale the process runs under,
// so numbers always use '.' as their decimal mark.
int vformat(char* buffer, std::size_t size, const char* format, std::va_list arguments);

} // namespace norv::platform
