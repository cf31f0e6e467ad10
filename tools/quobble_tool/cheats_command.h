#pragma once

#include "commands.h"

namespace quobble_tool {

// cheats [--code TEXT]... TYPED: the cheat codes that TYPED completes.
int cheats_command(const Arguments& arguments);

} // namespace quobble_tool
