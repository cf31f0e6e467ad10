#pragma once

#include "commands.h"

namespace quobble_tool {

// font NAME [--text TEXT] [--pages DIR]: loads font NAME through the engine's
// font cache on the graphics device, off screen, and prints its kind and
// settings as "key: value" lines; --text adds what a Text node in the font
// measures for TEXT; --pages writes a symbol atlas's page textures as
// DIR/glyph.png and DIR/outline.png.
int font_command(const Arguments& arguments);

} // namespace quobble_tool
