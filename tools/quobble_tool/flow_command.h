#pragma once

#include "commands.h"

namespace quobble_tool {

// flow GAME [--script FILE] [--frames N] [--selector NAME=EXIT]...: reads the
// game definition GAME as the game does, builds the framework's root with
// recording screen backends, opens the window at the definition's size and
// runs frames of a fixed 1/60 s on the recording device, printing every
// screen that becomes current and every backend event.
int flow_command(const Arguments& arguments);

} // namespace quobble_tool
