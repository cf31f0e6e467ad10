#pragma once
// The engine's narrow strings as standard strings, for comparing and
// printing in tests.

#include "norv/core/basic_string.h"

#include <string>

inline std::string text(const norv::String& string)
{
    return {string.begin(), string.end()};
}
