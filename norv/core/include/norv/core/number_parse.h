#pragma once
// Numbers from character ranges with the engine's own grammars, the same in
// every locale.
//
// Each parser skips blanks, takes an optional sign and then digits; the
// character that stops the number is consumed, so one separator of any kind
// ends a number and the next call starts behind it ("1 2 3", "1,2,3").
// Each returns the position after that character (the end when the digits
// ran to it), or null when no number was found. A blank or empty range, or a
// lone sign, leaves the target untouched; otherwise the target is written even
// when no digit was read (0 then).
//
// Integers wrap to the target's width. Reals add digit x 0.1^k for fraction
// digits and multiply by a power of ten for an exponent, in the target's own
// precision at every step, so "0.3" reads as 3 x 0.1, not as the nearest double.
// Blanks are " \t\n\v\f\r"; in UTF-16 text also U+1680, U+2000-U+2006,
// U+2008-U+200A, U+2028, U+2029, U+205F and U+3000 (the no-break spaces are
// not blanks).

#include <cstdint>

namespace norv::convert {

const char* parse_short(const char* first, const char* last, std::int16_t* out);
const char* parse_int(const char* first, const char* last, std::int32_t* out);
// Takes '+' but no '-': "-5" reads no number and stores 0.
const char* parse_unsigned(const char* first, const char* last, std::uint32_t* out);
const char16_t* parse_int_wide(const char16_t* first, const char16_t* last, std::int32_t* out);

// An exponent follows 'e' or 'E' with the integer grammar; one that reads no
// number fails the whole parse with the target untouched.
const char* parse_float(const char* first, const char* last, float* out);
const char* parse_double(const char* first, const char* last, double* out);
const char16_t* parse_float_wide(const char16_t* first, const char16_t* last, float* out);
const char16_t* parse_double_wide(const char16_t* first, const char16_t* last, double* out);

} // namespace norv::convert
