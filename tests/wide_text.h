#pragma once
// The engine's wide strings as standard (UTF-8) strings, for comparing and
// printing in tests.

#include "norv/core/basic_string.h"
#include "norv/core/code_page.h"

#include <string>

inline std::string text(const norv::WString& string)
{
    norv::String narrow;
    norv::convert::to_narrow(string, narrow);
    return {narrow.begin(), narrow.end()};
}
