#include "number_list.h"

#include <cmath>

#include "norv/core/number_parse.h"

namespace game::controls {

bool ParseFloats(const norv::String& text, float* out, int count)
{
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int index = 0; index < count; ++index) {
        while (at != end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
        // A blank or empty rest leaves the target untouched: not a number.
        if (at == end)
            return false;
        const char* const start = at;
        at = norv::convert::parse_float(at, end, &out[index]);
        if (at == nullptr || !std::isfinite(out[index]))
            return false;
        // Something that is no number at all still parses as 0: refuse it.
        const char first = *start;
        if (first != '-' && first != '+' && first != '.' && (first < '0' || first > '9'))
            return false;
    }
    return true;
}

} // namespace game::controls
