/*
 * Converts text between UTF-8 and UTF-16 and lowers ASCII letters in place; malformed input makes
 * a conversion return false.
 */
#include "platform/text.h"

#include <iterator>

#include <utf8.h>

namespace norv::platform {

bool utf8_to_utf16(const char* first, const char* last, std::u16string& out)
{
    out.clear();
    try {
        utf8::utf8to16(first, last, std::back_inserter(out));
    } catch (const utf8::exception&) {
        // Units before the bad spot may already have been appended.
        out.clear();
        return false;
    }
    return true;
}

bool utf16_to_utf8(const char16_t* first, const char16_t* last, std::string& out)
{
    out.clear();
    try {
        utf8::utf16to8(first, last, std::back_inserter(out));
    } catch (const utf8::exception&) {
        out.clear();
        return false;
    }
    return true;
}

void lower_ascii(char* first, char* last)
{
    for (; first != last; ++first) {
        // Bytes of multi-byte UTF-8 characters lie outside this range and stay as they are.
        if (*first >= 'A' && *first <= 'Z')
            *first = static_cast<char>(*first - 'A' + 'a');
    }
}

} // namespace norv::platform
