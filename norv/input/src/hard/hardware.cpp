#include "norv/input/hard/hardware.h"

namespace norv::input::hard {

// Interned in this order before main, so their indices never vary.
const Atom strange_kind("Strange");
const Atom mouse_kind("Mouse");
const Atom joystick_kind("Joystick");
const Atom keyboard_kind("Keyboard");

} // namespace norv::input::hard
