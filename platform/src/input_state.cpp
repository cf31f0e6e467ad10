#include "platform/input_state.h"

#include <SDL.h>

#include "virtual_keys.h"

namespace norv::platform {

bool async_key_down(int virtual_key_code)
{
    if (virtual_key_code == vk_left_button)
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    if (virtual_key_code == vk_right_button)
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    if (virtual_key_code <= 0)
        return false;
    // Several keys share a code (either Shift, both Enters), and the letters
    // move with the layout, so every pressed key is asked for its code.
    int count = 0;
    const Uint8* pressed = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (pressed[scancode] == 0)
            continue;
        const auto code = static_cast<SDL_Scancode>(scancode);
        if (virtual_key(SDL_GetKeyFromScancode(code), code) == virtual_key_code)
            return true;
    }
    return false;
}

} // namespace norv::platform
