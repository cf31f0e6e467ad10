#pragma once
// 32-bit pixels and the three ways a coverage is blended into them.

#include "truetext/color.h"

namespace TrueText {

enum BlendMode { BLEND_ALPHA_OVER = 0, BLEND_MAX = 1, BLEND_REPLACE = 2 };

// PF_ARGB_WORD: one 32-bit word 0xAARRGGBB (in memory: blue, green, red,
// alpha). PF_ARGB_BYTES: in memory alpha, red, green, blue.
enum PixelFormat { PF_ARGB_WORD = 0, PF_ARGB_BYTES = 1 };

struct PixelBuffer {
    unsigned char* bytes = nullptr; // the first row
    int format = PF_ARGB_WORD;
    int pitch = 0; // bytes from one row to the next
    int width = 0;
    int height = 0;
};

// Throws TrueText::Error for a format other than the two above.
int bytes_per_pixel(int format);
Color read_pixel(const unsigned char* pixel, int format);
void write_pixel(unsigned char* pixel, int format, const Color& value);
// Blends colour at coverage 0-255 into one pixel; a mode outside the three
// keeps the pixel, a colour with alpha 0 writes nothing.
void blend_pixel(int mode, const Color& color, int coverage, unsigned char* pixel, int format);

} // namespace TrueText
