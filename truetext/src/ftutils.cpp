/*
 * Builds the text of FreeType errors. The table of codes and texts comes from including FreeType's
 * error header again, with macros that turn each definition into a row.
 */
#include "ftutils.h"

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace TrueText::ftutils {

namespace {

struct ErrorText {
    int code;
    const char* text;
};

// FreeType's own list, expanded from its error definitions.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST const ErrorText error_texts[] = {
#define FT_ERROR_END_LIST };
#include FT_ERRORS_H

constexpr std::size_t message_limit = 1000;

} // namespace

std::u16string widen(std::string_view ascii)
{
    // Each byte becomes one UTF-16 unit with no decoding, so only ASCII comes out right.
    return {ascii.begin(), ascii.end()};
}

std::u16string error_text(int code)
{
    for (const ErrorText& entry : error_texts) {
        if (entry.code == code)
            return widen(entry.text);
    }
    return u"Unknown error";
}

std::u16string format_error(int code, std::u16string_view path, int line)
{
    char number[16];
    // Pads to two digits: code 1 prints as 0x01.
    std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned>(code));
    std::u16string message = u"FreeType error: " + widen(number) + u" - " + error_text(code) + u" at ";
    message += path;
    message += u":" + widen(std::to_string(line));
    // A message of 1000 characters or more is cut to 999.
    if (message.size() >= message_limit)
        message.resize(message_limit - 1);
    return message;
}

} // namespace TrueText::ftutils
