/*
 * Writes a picture held in memory as RGBA, four bytes per pixel in rows without padding, to a PNG
 * file through libpng's simplified API, and throws norv::Gluck when the size is wrong or the write
 * fails.
 */
#include "quobble/headless/png_file.h"

#include <png.h>

#include "norv/core/gluck.h"

namespace headless {

void write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels)
{
    const char where[] = "headless::write_png";
    // A 2 by 3 picture must bring exactly 2 * 3 * 4 = 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4)
        throw norv::Gluck(where, "No picture to write");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 4, nullptr))
        throw norv::Gluck(where, norv::String(("Could not write " + path + ": " + image.message).c_str()));
}

} // namespace headless
