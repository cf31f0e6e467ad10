#pragma once
// PVRTC decompression: blocks of 8 bytes in Morton order, each holding two
// colours and per-pixel modulation, blended bilinearly across the four
// blocks around each pixel, the picture tiling at its edges.

#include <cstddef>
#include <cstdint>

namespace norv::pictureformat::pvrtc {

// Block width in pixels: 4 in 4-bpp mode, 8 in 2-bpp mode; blocks are 4
// pixels high.
int block_width(bool two_bpp);
// The blocks a width x height picture is decoded over: at least 2 x 2.
std::size_t block_count(int width, int height, bool two_bpp);

// width and height are powers of two; blocks holds block_count 8-byte
// blocks; out receives width x height x 4 bytes R, G, B, A, row 0 first.
void decompress(const std::uint8_t* blocks, int width, int height, bool two_bpp, std::uint8_t* out);

} // namespace norv::pictureformat::pvrtc
