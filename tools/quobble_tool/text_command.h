#pragma once

#include "commands.h"

namespace quobble_tool {

// text --font FILE --size N [--width W] [--align 0|1|2] [--policy default|japanese]
//      [--outline WIDTH] [--shadow DX,DY] --png OUT TEXT: a text block drawn
// into a PNG, and its lines with their widths and places.
int text_command(const Arguments& arguments);
// glyphs --font FILE --size N [--outline WIDTH] --png OUT DICTIONARY: a glyph
// atlas page drawn into a PNG, and each glyph's rectangle.
int glyphs_command(const Arguments& arguments);

} // namespace quobble_tool
