#pragma once
// The game's answers to the engine's questions about its surroundings.

#include "norv/core/environment.h"

class GameEnvironmentProvider : public norv::Environment::Provider {
public:
    // The "Locale" attribute of the root element of "data/strings.xml", read
    // afresh on every call; empty when the file or the attribute is missing
    // or the file is unreadable.
    norv::String get_locale() const override;
};
