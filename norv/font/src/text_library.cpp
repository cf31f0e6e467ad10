/*
 * Ties the text library's start and shutdown to an object's lifetime; when the start throws, no
 * destructor runs and so shutdown is not called.
 */
#include "norv/lib3d/node/text_library.h"

#include "norv/font/truetext_error.h"
#include "truetext/library.h"

namespace norv::lib3d::node {

TextLibrary::TextLibrary()
{
    try {
        TrueText::init();
    } catch (const TrueText::Error& error) {
        throw font::to_gluck("norv::lib3d::node::TextLibrary::TextLibrary", error);
    }
}

TextLibrary::~TextLibrary()
{
    TrueText::shutdown();
}

} // namespace norv::lib3d::node
