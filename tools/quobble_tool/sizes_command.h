#pragma once

#include "commands.h"

namespace quobble_tool {

// sizes [--desktop WxH]: the game's sizes, and the field's offset in the
// window of the definition the game picks for that desktop.
int sizes_command(const Arguments& arguments);

} // namespace quobble_tool
