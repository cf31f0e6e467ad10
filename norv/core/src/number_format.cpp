/*
 * Writes numbers as zero-terminated text into a caller's fixed buffer and returns the length
 * without the terminator. The narrow functions rest on std::to_chars, which ignores the locale;
 * the wide ones format into a narrow buffer and copy it across.
 */
#include "norv/core/number_format.h"

#include <algorithm>
#include <charconv>

namespace norv::convert {

namespace {

// to_chars writes no terminator. Callers offer it one character less than the buffer holds, so
// result.ptr still has room for the zero.
int finish(char (&buffer)[number_buffer_size], std::to_chars_result result)
{
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - buffer);
}

// Wide numbers are ASCII digits and signs, so widening is a plain copy.
int widen(const char* narrow, int n, char16_t (&buffer)[number_buffer_size])
{
    // The extra character is the terminator.
    std::copy(narrow, narrow + n + 1, buffer);
    return n;
}

} // namespace

int format_int(char (&buffer)[number_buffer_size], int value)
{
    return finish(buffer, std::to_chars(buffer, buffer + number_buffer_size - 1, value));
}

int format_unsigned(char (&buffer)[number_buffer_size], unsigned value)
{
    return finish(buffer, std::to_chars(buffer, buffer + number_buffer_size - 1, value));
}

int format_float(char (&buffer)[number_buffer_size], float value)
{
    // Widening is exact, and six digits hide the float's tail: 0.1f prints as 0.1.
    return format_double(buffer, static_cast<double>(value));
}

int format_double(char (&buffer)[number_buffer_size], double value)
{
    // "%g": six significant digits, as printf does in the "C" locale.
    return finish(buffer, std::to_chars(buffer, buffer + number_buffer_size - 1, value,
                                                std::chars_format::general, 6));
}

int format_int_wide(char16_t (&buffer)[number_buffer_size], int value)
{
    char narrow[number_buffer_size];
    return widen(narrow, format_int(narrow, value), buffer);
}

int format_double_wide(char16_t (&buffer)[number_buffer_size], double value)
{
    char narrow[number_buffer_size];
    return widen(narrow, format_double(narrow, value), buffer);
}

} // namespace norv::convert
