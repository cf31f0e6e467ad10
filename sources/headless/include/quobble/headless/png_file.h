#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Writes R, G, B, A pixels, rows top first, as an 8-bit RGBA PNG file;
// norv::Gluck when the file cannot be written.
void write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);

} // namespace headless
