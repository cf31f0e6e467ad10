#pragma once
// The game's answers to the engine's questions about its surroundings.

#include <optional>

#include "norv/core/environment.h"
#include "norv/core/filesystem_string.h"

class GameEnvironmentProvider : public norv::Environment::Provider {
public:
    // The "Locale" attribute of the root element of "data/strings.xml", read
    // afresh on every call; empty when the file or the attribute is missing,
    // the file is unreadable, or the value holds "/", a backslash or "..".
    norv::String get_locale() const override;

    // Whether the desktop's width / height is at least as near 16:9 as 4:3 (a
    // tie is wide). The desktop is the one set below, else the platform's;
    // when neither can be had the screen counts as narrow, the layout that
    // fits everywhere.
    bool is_wide_screen() const override;

    // Stands for the desktop from now on, both sizes above 0: the developer
    // options' and tests' way to choose the layout.
    void SetDesktopSize(int width, int height);

private:
    struct DesktopSize {
        int width;
        int height;
    };
    std::optional<DesktopSize> desktop_;
};

// The game definition the game starts from: "data/quobble_wide.game" when
// norv::Environment answers that the screen is wide, else
// "data/quobble.game".
norv::FilesystemString PickGameDefinition();
