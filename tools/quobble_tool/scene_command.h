#pragma once

#include "commands.h"

namespace quobble_tool {

// scene NAME [--save] [--camera NODE] [--anim NAME --at SECONDS]: the scene's
// tree, optionally posed by an animation, drawn through a camera and saved
// back. With --save standard output is the saved scene alone; the rest goes
// to standard error.
int scene_command(const Arguments& arguments);

} // namespace quobble_tool
