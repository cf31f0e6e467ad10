/*
 * Matches characters one by one against a code held in lower case and emits its callbacks when
 * complete. Feed compares exactly, so callers lower the character first.
 */
#include "quobble/kit/cheat_code.h"

namespace {

norv::String lowered(const norv::String& text)
{
    norv::String result = text;
    for (char& c : result)
        c = LowerCheatCharacter(c);
    return result;
}

} // namespace

char LowerCheatCharacter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

CheatCode::CheatCode(const norv::String& code) : code_(lowered(code)) {}

void CheatCode::Feed(char c)
{
    const norv::String::size_type at = position_++;
    if (at >= code_.size() || code_[at] != c)
        position_ = 0;
    // An empty code does not fire, as position_ stays 0.
    if (position_ == code_.size() && position_ > 0) {
        position_ = 0;
        callbacks_.emit();
    }
}
