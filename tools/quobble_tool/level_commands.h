#pragma once

#include "commands.h"

namespace quobble_tool {

// levelfile NAME [--grow N]: a level file as the level loader reads it.
int levelfile_command(const Arguments& arguments);
// levels [--record MODE:NUMBER:SCORE]...: the level list after recording the
// scores, and the balance.
int levels_command(const Arguments& arguments);

} // namespace quobble_tool
