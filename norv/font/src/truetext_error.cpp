/*
 * Turns a text library error into a norv::Gluck, with a fixed text when its message cannot be
 * narrowed.
 */
#include "norv/font/truetext_error.h"

#include "norv/core/code_page.h"

namespace norv::font {

Gluck to_gluck(const String& where, const TrueText::Error& error)
{
    const std::u16string& message = error.get_message();
    String what;
    if (!convert::to_narrow(message.data(), message.data() + message.size(), what))
        what = "text library error";
    return Gluck(where, what);
}

} // namespace norv::font
