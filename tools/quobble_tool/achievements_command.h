#pragma once

#include "commands.h"

namespace quobble_tool {

// achievements: the current player's achievements, loaded as the game loads
// the profiles.
int achievements_command(const Arguments& arguments);

} // namespace quobble_tool
