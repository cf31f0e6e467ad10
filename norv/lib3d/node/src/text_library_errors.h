#pragma once
// The text library throws its own exception, which no caller of the engine
// catches: the text implementations turn it into norv::Gluck where they call
// the library.

#include "norv/font/truetext_error.h"

namespace norv::lib3d::node {

template <class F>
decltype(auto) call_text_library(const char* where, F&& call)
{
    try {
        return call();
    } catch (const TrueText::Error& error) {
        throw font::to_gluck(where, error);
    }
}

} // namespace norv::lib3d::node
