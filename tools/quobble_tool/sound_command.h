#pragma once

#include "commands.h"

namespace quobble_tool {

// sound NAME --wav OUT [--seconds S] [--source] | sound NAME --play
// [--seconds S]: a sound opened as the game opens it, mixed through a "2D"
// channel into a WAV file, or its source's own samples, or played aloud.
int sound_command(const Arguments& arguments);

} // namespace quobble_tool
