/*
 * Reads, writes and blends single four-byte pixels in two byte orders. blend_pixel reads the old
 * colour, combines it with the new one by mode and writes it back in the same format; unknown
 * formats throw, while an unknown mode rewrites the old value.
 */
#include "truetext/pixels.h"

#include <algorithm>

#include "truetext/error.h"

namespace TrueText {

int bytes_per_pixel(int format)
{
    if (format != PF_ARGB_WORD && format != PF_ARGB_BYTES)
        throw Error(u"Cannot get bytes per pixel for unsupported pixel format");
    return 4;
}

Color read_pixel(const unsigned char* pixel, int format)
{
    // The word format stores blue first and alpha last; the byte format is the reverse.
    if (format == PF_ARGB_WORD)
        return {pixel[3], pixel[2], pixel[1], pixel[0]};
    if (format == PF_ARGB_BYTES)
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    throw Error(u"Cannot parse pixel of unknown pixel format");
}

void write_pixel(unsigned char* pixel, int format, const Color& value)
{
    const auto byte = [](int component) { return static_cast<unsigned char>(component); };
    if (format == PF_ARGB_WORD) {
        pixel[0] = byte(value.b);
        pixel[1] = byte(value.g);
        pixel[2] = byte(value.r);
        pixel[3] = byte(value.a);
    } else if (format == PF_ARGB_BYTES) {
        pixel[0] = byte(value.a);
        pixel[1] = byte(value.r);
        pixel[2] = byte(value.g);
        pixel[3] = byte(value.b);
    } else {
        throw Error(u"Cannot write pixel of unknown pixel format");
    }
}

void blend_pixel(int mode, const Color& color, int coverage, unsigned char* pixel, int format)
{
    if (color.a == 0)
        return;
    // Coverage is scaled by the colour's alpha: alpha 128 with coverage 200 gives 100.
    const int alpha = color.a == 255 ? coverage : static_cast<int>(color.a / 255.0 * coverage);
    const Color old = read_pixel(pixel, format);
    Color result = old;
    switch (mode) {
    case BLEND_ALPHA_OVER: {
        // For an opaque old pixel of 100, source 200 and alpha 128, this is (12700 + 25600) / 255
        // = 150.
        const auto over = [&](int destination, int source) {
            return ((255 - alpha) * destination * old.a / 255 + source * alpha) / 255;
        };
        result = {old.a + alpha - old.a * alpha / 255, over(old.r, color.r), over(old.g, color.g), over(old.b, color.b)};
        break;
    }
    case BLEND_MAX:
        result = {std::max(old.a, alpha), std::max(old.r, color.r), std::max(old.g, color.g), std::max(old.b, color.b)};
        break;
    case BLEND_REPLACE:
        // The old pixel is dropped, and coverage survives as the new alpha.
        result = {alpha, color.r, color.g, color.b};
        break;
    default:
        break;
    }
    write_pixel(pixel, format, result);
}

} // namespace TrueText
