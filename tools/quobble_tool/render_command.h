#pragma once

#include "commands.h"

namespace quobble_tool {

// render SCENE --camera NODE [--at SECONDS] [--size WxH] --png OUT: one frame
// of the scene through the camera, drawn on the real device off screen and
// written as an RGBA PNG file, rows top first. --at runs the scene's souls
// that many seconds first; the size is 800x600 unless given.
int render_command(const Arguments& arguments);

} // namespace quobble_tool
