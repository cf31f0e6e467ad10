#include "quobble/kit/format_number.h"

#include <string>

#include "norv/core/number_format.h"

norv::String FormatNumber(int value)
{
    char digits[norv::convert::number_buffer_size];
    const int length = norv::convert::format_int(digits, value);
    const int sign = value < 0 ? 1 : 0;
    std::string text(digits, digits + sign);
    for (int at = sign; at < length; ++at) {
        // A separator before every digit that starts a group of three.
        if (at > sign && (length - at) % 3 == 0)
            text += ',';
        text += digits[at];
    }
    return norv::String(text.c_str());
}
