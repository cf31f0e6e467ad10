#include "virtual_keys.h"

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

// The key code says what the layout types on a key, the scan code where the
// key sits. Game code tests for 'A'..'Z' and '0'..'9', so those come from the
// character where it is one and from the position where it is not.
TEST(VirtualKeys, CharacterWhereItHasACodeElseThePosition)
{
    const struct {
        const char* what;
        SDL_Keycode key;
        SDL_Scancode position;
        int expected;
    } cases[] = {
        {"French number row: & types 1", '&', SDL_SCANCODE_1, '1'},
        {"French number row: \u00e9 types 2", 0xe9, SDL_SCANCODE_2, '2'},
        {"French number row: \" types 3", '"', SDL_SCANCODE_3, '3'},
        {"French number row: \u00e0 types 0", 0xe0, SDL_SCANCODE_0, '0'},
        {"French A where US has Q", 'a', SDL_SCANCODE_Q, 'A'},
        {"French ; where US has the comma", ';', SDL_SCANCODE_COMMA, 186},
        {"German Z where US has Y", 'z', SDL_SCANCODE_Y, 'Z'},
        {"German \u00fc in place of [", 0xfc, SDL_SCANCODE_LEFTBRACKET, 219},
        {"Cyrillic letter on the A key", 0x444, SDL_SCANCODE_A, 'A'},
        {"digit of a layout that types it", '7', SDL_SCANCODE_7, '7'},
        {"key named by its position", SDLK_F1, SDL_SCANCODE_F1, 112},
        {"keypad digit", SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        {"key without a code", SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
        {"character on a key without a code", 0xe9, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(virtual_key(c.key, c.position), c.expected);
    }
}

} // namespace
} // namespace norv::platform
