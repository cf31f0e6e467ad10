#pragma once
// The text library for as long as the object lives: the engine application
// and the tools hold one around every font they load.

#include "truetext/library.h"

namespace norv::lib3d {

class TextLibrary {
public:
    // Throws TrueText::Error when FreeType cannot start.
    TextLibrary() { TrueText::init(); }
    ~TextLibrary() { TrueText::shutdown(); }
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;
};

} // namespace norv::lib3d
