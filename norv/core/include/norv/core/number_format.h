#pragma once
// Numbers to text, as "%d", "%u" and "%g" format them in the "C" locale.
// Narrow buffers hold 56 characters, wide ones 56 UTF-16 units; each call
// writes a terminating zero and returns the number of characters before it.

namespace norv::convert {

inline constexpr int number_buffer_size = 56;

int format_int(char (&buffer)[number_buffer_size], int value);
int format_unsigned(char (&buffer)[number_buffer_size], unsigned value);
// The float is widened to double first.
int format_float(char (&buffer)[number_buffer_size], float value);
int format_double(char (&buffer)[number_buffer_size], double value);
int format_int_wide(char16_t (&buffer)[number_buffer_size], int value);
int format_double_wide(char16_t (&buffer)[number_buffer_size], double value);

} // namespace norv::convert
