#pragma once
// Row conversions from the layouts decoders produce into any Format. Each
// writes count pixels; a format outside 0 to 8 writes nothing. Source and
// destination do not overlap. 16-bit results are little-endian words.

#include <cstdint>

namespace norv::pictureformat {

// From B, G, R, A bytes (format 0).
void convert_scanline(int format, const std::uint8_t* source, std::uint8_t* destination, int count);
// From R, G, B, A bytes.
void convert_scanline_rgba(int format, const std::uint8_t* source, std::uint8_t* destination, int count);
// From R, G, B bytes; the pixels count as opaque.
void convert_scanline_rgb(int format, const std::uint8_t* source, std::uint8_t* destination, int count);
// From B, G, R bytes; the pixels count as opaque.
void convert_scanline_bgr(int format, const std::uint8_t* source, std::uint8_t* destination, int count);

} // namespace norv::pictureformat
