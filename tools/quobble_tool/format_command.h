#pragma once

#include "commands.h"

namespace quobble_tool {

// format N...: each number as the game writes scores and totals.
int format_command(const Arguments& arguments);

} // namespace quobble_tool
