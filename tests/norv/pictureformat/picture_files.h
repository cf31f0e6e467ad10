#pragma once
// Picture files written byte by byte for tests that need exact pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace norv::testing_support {

// A BMP with the classic 54-byte headers over the given pixel bytes.
inline std::vector<std::uint8_t> bmp_file(std::int32_t width, std::int32_t height, int bit_count,
                                          const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> file;
    file.reserve(54 + pixels.size());
    file.resize(54, 0);
    const auto put = [&file](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(bit_count), 2);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// A 32-bit BMP whose pixel (x, y), y counted from the bottom, is the
// B, G, R, A of colour(x, y).
template <class Colour>
std::string bmp_picture(int width, int height, Colour colour)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                         static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)});
        }
    }
    const auto file = bmp_file(width, height, 32, pixels);
    return {file.begin(), file.end()};
}

} // namespace norv::testing_support
