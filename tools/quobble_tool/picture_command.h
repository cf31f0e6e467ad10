#pragma once
// Pictures and atlases as the game reads them.

#include "commands.h"

namespace quobble_tool {

// picture NAME --png OUT [--frame N]: the picture with base name NAME (its
// colour file and alpha companion) written as an RGBA PNG, top row first.
int picture_command(const Arguments& arguments);
// atlas NAME: the atlas's frames, one a line: index, name, X, Y, width, height.
int atlas_command(const Arguments& arguments);

} // namespace quobble_tool
