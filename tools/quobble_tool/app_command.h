#pragma once

#include "commands.h"

namespace quobble_tool {

// app --scene NAME [--camera NODE] [--cursor NAME] [--frames N] [--script FILE]
// [--png-every K DIR]: runs the engine's application with the scene as its
// root, drawn through the camera ("Camera" unless given), and the cursor
// scene over it, for N frames or until the window closes. Scripted mouse
// lines also place the pointer, which the cursor follows. Every K-th frame
// goes to DIR/frame-NNNNNN.png, the client area's size, rows top first.
int app_command(const Arguments& arguments);

} // namespace quobble_tool
