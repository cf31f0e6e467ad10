#pragma once

#include "commands.h"

namespace quobble_tool {

// window [--frames N] [--script FILE]: opens the game's window on the engine's
// creator chain, runs the main loop for N frames or until the window closes,
// and logs every input event the input manager dispatches.
int window_command(const Arguments& arguments);

} // namespace quobble_tool
