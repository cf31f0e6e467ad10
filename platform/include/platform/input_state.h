#pragma once
// The keyboard's and the mouse buttons' state right now, by Windows
// virtual-key code, as the engine's devices ask for it.

namespace norv::platform {

// Virtual-key codes with a meaning beyond the key table's letters and digits.
inline constexpr int vk_left_button = 0x01;
inline constexpr int vk_right_button = 0x02;

// True while the key or button is down. Shift (16), Ctrl (17) and Alt (18)
// count either side; codes the platform cannot map answer false.
bool async_key_down(int virtual_key);

} // namespace norv::platform
