/*
 * Starts the TrueText library on construction and shuts it down on destruction; a failed start
 * throws Gluck.
 */
#include "norv/lib3d/node/text_library.h"

#include "text_library_errors.h"
#include "truetext/library.h"

namespace norv::lib3d::node {

TextLibrary::TextLibrary()
{
    call_text_library("norv::lib3d::node::TextLibrary::TextLibrary", [] { TrueText::init(); });
}

TextLibrary::~TextLibrary()
{
    TrueText::shutdown();
}

} // namespace norv::lib3d::node
