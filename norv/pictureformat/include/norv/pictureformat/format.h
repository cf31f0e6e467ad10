#pragma once
// The pixel formats of picture rows, shared by the decoders, the row
// conversions and the hardware textures: a plain index 0 to 8.
//
//   0  B, G, R, A bytes (a little-endian 0xAARRGGBB word)
//   1  R, G, B, A bytes
//   2  R, G, B bytes
//   3  B, G, R bytes; (0, 0, 0) marks a transparent pixel
//   4  R, G, B bytes, as 2
//   5  16-bit word: red 11-15, green 5-10, blue 0-4
//   6  16-bit word: opaque flag 15, red 10-14, green 5-9, blue 0-4
//   7  16-bit word: alpha 12-15, red 8-11, green 4-7, blue 0-3
//   8  16-bit word as 5; 0 marks a transparent pixel

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace norv::pictureformat {

using Format = int;

inline constexpr int format_count = 9;
inline constexpr int bytes_per_pixel[format_count] = {4, 4, 3, 3, 3, 2, 2, 2, 2};
inline constexpr int alpha_bits[format_count] = {8, 8, 0, 1, 0, 0, 1, 4, 1};

inline bool is_format(int format)
{
    return format >= 0 && format < format_count;
}

inline bool has_alpha(int format)
{
    return is_format(format) && alpha_bits[format] != 0;
}

// The largest picture any decoder accepts: bigger ones come from damaged or
// hostile files, and no device takes them whole. At 4 bytes a pixel the
// largest takes 64 MB, and a texture made of it as much again.
inline constexpr int max_side = 16384;
inline constexpr std::int64_t max_pixels = std::int64_t(1) << 24;
// The largest picture file read: the largest picture stored plainly, with
// room for its headers.
inline constexpr int max_file_bytes = static_cast<int>(4 * max_pixels) + 64 * 1024;

inline bool is_acceptable_size(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

// The memory a decoder holds for a picture: 4 bytes a pixel, as the textures
// made of it take.
inline std::uint64_t decoded_bytes(std::int64_t width, std::int64_t height)
{
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
}

// Deflate packs at most about 1032 bytes into one. A file that would take
// more than that many times its size in memory is a bomb or a lie, refused
// before its memory is taken; pictures up to 1024 x 1024 always pass, as a
// plain one may pack tighter.
inline constexpr std::uint64_t max_expansion = 1032;
inline constexpr std::uint64_t always_allowed_bytes = 4 << 20;

inline bool is_affordable(std::uint64_t bytes, std::size_t file_size)
{
    return bytes <= std::max<std::uint64_t>(always_allowed_bytes, max_expansion * file_size);
}

} // namespace norv::pictureformat
