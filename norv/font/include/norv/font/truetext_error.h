#pragma once
// The text library's exception has no base class, so nothing above the
// engine would catch it: where the engine calls the library it becomes a
// norv::Gluck with the library's message.

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"
#include "truetext/error.h"

namespace norv::font {

Gluck to_gluck(const String& where, const TrueText::Error& error);

} // namespace norv::font
