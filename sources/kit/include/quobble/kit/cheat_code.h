#pragma once
// A letter sequence that, typed in a row, runs its callbacks.

#include "game/signal.h"
#include "norv/core/basic_string.h"

class CheatCode {
public:
    // The letters are kept in lower case (ASCII letters only change).
    explicit CheatCode(const norv::String& code);

    // One typed character, already in lower case. A mismatch starts over
    // without trying the character as a new first letter.
    void Feed(char c);

    const norv::String& GetCode() const { return code_; }
    // Run in connection order each time the code completes.
    game::Signal<void()>& GetCallbacks() { return callbacks_; }

private:
    norv::String code_;
    norv::String::size_type position_ = 0;
    game::Signal<void()> callbacks_;
};

// ASCII letters lowered; every other byte, UTF-8 ones included, is kept.
char LowerCheatCharacter(char c);
