#include "norv/core/number_parse.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace norv::convert {

namespace {

bool is_blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_blank(char16_t c)
{
    if (c < 0x80)
        return is_blank(static_cast<char>(c));
    return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200a) || c == 0x2028 ||
           c == 0x2029 || c == 0x205f || c == 0x3000;
}

template <class C>
bool is_digit(C c)
{
    return c >= '0' && c <= '9';
}

template <class C>
unsigned digit_value(C c)
{
    return static_cast<unsigned>(c - '0');
}

// Where the next number starts: behind the character that stopped this one.
template <class C>
const C* past(const C* stop, const C* last)
{
    return stop == last ? last : stop + 1;
}

// Small enough to come back in registers.
template <class C>
struct NumberStart {
    // Null when the range ends before a digit could follow.
    const C* digits;
    bool negative;
};

// Blanks and an optional sign. Inlined: it is most of the work of a short
// number.
template <class C>
[[gnu::always_inline]] inline NumberStart<C> skip_blanks_and_sign(const C* first, const C* last, bool minus_allowed)
{
    while (first != last && is_blank(*first))
        ++first;
    if (first == last)
        return {nullptr, false};
    // Half the numbers of a document may be negative: no branch on it (bit
    // operations, so that the compiler does not bring one back).
    const bool negative = (*first == '-') & minus_allowed;
    first += negative | (*first == '+');
    if (first == last)
        return {nullptr, false};
    return {first, negative};
}

template <class C, class U>
struct IntegerText {
    const C* stop;
    U magnitude;
    bool negative;
    bool any_digit;
};

// Digits are folded by `add_digit`, which decides what happens past the
// accumulator's range.
template <class U, class C, class AddDigit>
std::optional<IntegerText<C, U>> scan_integer(const C* first, const C* last, bool minus_allowed,
                                              AddDigit add_digit)
{
    const auto start = skip_blanks_and_sign(first, last, minus_allowed);
    if (start.digits == nullptr)
        return std::nullopt;
    IntegerText<C, U> text{start.digits, 0, start.negative, false};
    for (; text.stop != last && is_digit(*text.stop); ++text.stop) {
        text.magnitude = add_digit(text.magnitude, digit_value(*text.stop));
        text.any_digit = true;
    }
    return text;
}

// Unsigned arithmetic of the target's width, so overflow and the negation of
// the most negative value wrap instead of being undefined.
template <class T, class C>
const C* parse_integer(const C* first, const C* last, T* out)
{
    using U = std::make_unsigned_t<T>;
    const auto text = scan_integer<U>(first, last, std::is_signed_v<T>,
                                      [](U magnitude, unsigned digit) { return static_cast<U>(magnitude * 10u + digit); });
    if (!text)
        return nullptr;
    *out = static_cast<T>(text->negative ? static_cast<U>(0u - text->magnitude) : text->magnitude);
    return text->any_digit ? past(text->stop, last) : nullptr;
}

// Every power of ten from here on is infinite (or 0) even in extended
// precision, so longer exponents saturate instead of wrapping to a small one.
constexpr unsigned exponent_limit = 100000;

template <class C>
struct Exponent {
    const C* next;
    unsigned magnitude;
    bool negative;
};

template <class C>
std::optional<Exponent<C>> read_exponent(const C* first, const C* last)
{
    const auto text = scan_integer<unsigned>(first, last, true, [](unsigned magnitude, unsigned digit) {
        return magnitude >= exponent_limit ? exponent_limit : magnitude * 10u + digit;
    });
    if (!text || !text->any_digit)
        return std::nullopt;
    return Exponent<C>{past(text->stop, last), text->magnitude, text->negative};
}

// Repeated squaring over the bits of the exponent.
long double power_of_ten(unsigned magnitude, bool negative)
{
    long double factor = 1;
    for (long double square = 10; magnitude != 0; magnitude >>= 1, square *= square) {
        if (magnitude & 1u)
            factor *= square;
    }
    return negative ? 1 / factor : factor;
}

template <class R>
struct RealSteps;

template <>
struct RealSteps<double> {
    // Below this every integer and ten times it plus a digit is exact.
    static constexpr std::uint64_t exact_below = (std::uint64_t{1} << 53) / 10;
    static constexpr double tenth = 0.1;
    static double times_ten_plus(double sum, unsigned digit) { return sum * 10 + digit; }
    static double add_scaled(double sum, unsigned digit, double scale) { return sum + digit * scale; }
    static double scaled(double sum, long double factor) { return static_cast<double>(sum * factor); }
};

// Each step is exact in double and then stored as a float.
template <>
struct RealSteps<float> {
    static constexpr std::uint64_t exact_below = (std::uint64_t{1} << 24) / 10;
    static constexpr float tenth = 0.1f;
    static float times_ten_plus(float sum, unsigned digit) { return static_cast<float>(sum * 10.0 + digit); }
    static float add_scaled(float sum, unsigned digit, float scale)
    {
        return static_cast<float>(sum + static_cast<double>(scale) * digit);
    }
    static float scaled(float sum, long double factor) { return sum * static_cast<float>(factor); }
};

// The sign bit flipped when asked, without a branch.
template <class R>
R negated_if(R value, bool negative)
{
    using Bits = std::conditional_t<sizeof(R) == sizeof(std::uint32_t), std::uint32_t, std::uint64_t>;
    static_assert(sizeof(R) == sizeof(Bits));
    return std::bit_cast<R>(std::bit_cast<Bits>(value) ^ Bits{negative} << (sizeof(Bits) * 8 - 1));
}

template <class R>
struct RealDigits {
    R sum;
    bool negative;
    bool any_digit;
};

// The end of a real whose digits are followed by 'e': the exponent from first
// on. Out of line, so that reading the many reals without one needs no stack
// frame.
template <class R, class C>
[[gnu::noinline]] const C* finish_with_exponent(const C* first, const C* last, RealDigits<R> digits, R* out)
{
    const auto exponent = read_exponent(first, last);
    if (!exponent)
        return nullptr;
    // 0 stays 0 however large the factor, rather than 0 x inf = NaN.
    if (digits.sum != 0)
        digits.sum = RealSteps<R>::scaled(digits.sum, power_of_ten(exponent->magnitude, exponent->negative));
    *out = negated_if(digits.sum, digits.negative);
    return digits.any_digit ? exponent->next : nullptr;
}

template <class R, class C>
const C* parse_real(const C* first, const C* last, R* out)
{
    using Steps = RealSteps<R>;
    const auto start = skip_blanks_and_sign(first, last, true);
    if (start.digits == nullptr)
        return nullptr;
    const C* p = start.digits;
    // While every step is exact in R, whole numbers add up the same as
    // integers, at a fraction of the latency.
    std::uint64_t whole = 0;
    const C* digits = p;
    for (; p != last && is_digit(*p) && whole < Steps::exact_below; ++p)
        whole = whole * 10 + digit_value(*p);
    R sum = static_cast<R>(whole);
    bool any_digit = p != digits;
    for (; p != last && is_digit(*p); ++p) {
        sum = Steps::times_ten_plus(sum, digit_value(*p));
        any_digit = true;
    }
    if (p != last && *p == '.') {
        R scale = Steps::tenth;
        for (++p; p != last && is_digit(*p); ++p) {
            sum = Steps::add_scaled(sum, digit_value(*p), scale);
            scale = scale * Steps::tenth;
            any_digit = true;
        }
    }
    if (p != last && (*p == 'e' || *p == 'E'))
        return finish_with_exponent(p + 1, last, {sum, start.negative, any_digit}, out);
    *out = negated_if(sum, start.negative);
    return any_digit ? past(p, last) : nullptr;
}

} // namespace

const char* parse_short(const char* first, const char* last, std::int16_t* out)
{
    return parse_integer(first, last, out);
}

const char* parse_int(const char* first, const char* last, std::int32_t* out)
{
    return parse_integer(first, last, out);
}

const char* parse_unsigned(const char* first, const char* last, std::uint32_t* out)
{
    return parse_integer(first, last, out);
}

const char16_t* parse_int_wide(const char16_t* first, const char16_t* last, std::int32_t* out)
{
    return parse_integer(first, last, out);
}

const char* parse_float(const char* first, const char* last, float* out)
{
    return parse_real(first, last, out);
}

const char* parse_double(const char* first, const char* last, double* out)
{
    return parse_real(first, last, out);
}

const char16_t* parse_float_wide(const char16_t* first, const char16_t* last, float* out)
{
    return parse_real(first, last, out);
}

const char16_t* parse_double_wide(const char16_t* first, const char16_t* last, double* out)
{
    return parse_real(first, last, out);
}

} // namespace norv::convert
