#pragma once

#include "commands.h"

namespace quobble_tool {

// profile show FILE | profile list | profile churn N: the players' files as
// the game reads and writes them.
int profile_command(const Arguments& arguments);

} // namespace quobble_tool
