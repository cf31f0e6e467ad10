/*
 * Formats text under the "C" locale whatever locale is set, so 1.5 never becomes "1,5"; uselocale
 * affects only the calling thread, whose previous locale is then restored.
 */
#include <locale.h>

#include <cstdio>

#include "platform/text.h"

namespace norv::platform {

namespace {

locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

int vformat(char* buffer, std::size_t size, const char* format, std::va_list arguments)
{
    const locale_t previous = uselocale(c_locale());
    const int written = std::vsnprintf(buffer, size, format, arguments);
    uselocale(previous);
    return written;
}

} // namespace norv::platform
