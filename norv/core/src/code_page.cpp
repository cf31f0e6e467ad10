/*
 * Converts character ranges between UTF-8 and UTF-16 through the platform layer, which fills a
 * standard string that is then copied into the engine's own.
 */
#include "norv/core/code_page.h"

#include <string>

#include "platform/text.h"

namespace norv::convert {

bool to_wide(const char* first, const char* last, WString& out)
{
    // Cleared first, so an empty range succeeds with empty text and a failed one leaves none.
    out = WString();
    if (first == last)
        return true;
    std::u16string wide;
    if (!platform::utf8_to_utf16(first, last, wide))
        return false;
    out = WString(wide.data(), wide.data() + wide.size());
    return true;
}

bool to_narrow(const char16_t* first, const char16_t* last, String& out)
{
    out = String();
    if (first == last)
        return true;
    std::string narrow;
    if (!platform::utf16_to_utf8(first, last, narrow))
        return false;
    out = String(narrow.data(), narrow.data() + narrow.size());
    return true;
}

} // namespace norv::convert
