#pragma once
// SDL keys as the original platform's virtual-key codes.

#include <SDL.h>

namespace norv::platform {

// Letters, digits and the US punctuation codes follow the character the
// layout puts on the key; keys without such a character (and letters of other
// scripts) follow the key's position. 0 for a key without a code.
int virtual_key(SDL_Keycode key, SDL_Scancode scancode);

} // namespace norv::platform
