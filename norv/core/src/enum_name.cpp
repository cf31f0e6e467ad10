#include "norv/core/enum_name.h"

namespace norv {

// Saving a boolean takes the first row holding its value, so "false" and
// "true" come first.
constinit const EnumName<std::uint8_t> boolean_names[] = {
    {"false", 0}, {"true", 1}, {"0", 0}, {"1", 1}, {"False", 0}, {"True", 1}, {"FALSE", 0}, {"TRUE", 1}, {},
};

constinit const EnumName<std::uint8_t, char16_t> boolean_names_wide[] = {
    {u"false", 0}, {u"true", 1}, {u"0", 0}, {u"1", 1}, {u"False", 0}, {u"True", 1}, {u"FALSE", 0}, {u"TRUE", 1}, {},
};

} // namespace norv
