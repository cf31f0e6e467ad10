/*
 * Fills one mip level of texture memory from a picture, either by unpacking the picture's own
 * level in the target format or by picking pixels out of level 0, and checks that a picture is
 * usable before its pixels are read.
 */
#include "upload.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"

namespace norv::lib3d::material {

void write_level(pictureformat::PictureLoader& picture, int level, int mip_levels, int format, std::uint8_t* bits,
                 int pitch)
{
    if (level < mip_levels) {
        picture.reset(format, level);
        picture.unpack_scanlines(bits, pitch, picture.get_height(level));
        return;
    }
    // A level the picture has no frame for (a device that keeps fewer
    // levels than the picture's size asks for starts further down).
    const int width = picture.get_width(0);
    const int height = picture.get_height(0);
    // The cap keeps the shifts below within the range of int.
    const int shift = std::min(level, 30);
    // For a 256 x 64 picture, level 7 is 2 x 1: 64 >> 7 is 0 and is raised to 1.
    const int level_width = std::max(width >> shift, 1);
    const int level_height = std::max(height >> shift, 1);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4);
    picture.reset(0, 0);
    picture.unpack_scanlines(frame.data(), static_cast<std::ptrdiff_t>(width) * 4, height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(level_width) * 4);
    const int step = 1 << shift;
    for (int y = 0; y < level_height; ++y, bits += pitch) {
        // At level 2 the step is 4, so row 3 of the level is row 12 of the picture.
        const std::uint8_t* source = frame.data() + static_cast<std::size_t>(y) * step * width * 4;
        for (int x = 0; x < level_width; ++x)
            std::copy_n(source + static_cast<std::size_t>(x) * step * 4, 4, row.data() + x * 4);
        pictureformat::convert_scanline(format, row.data(), bits, level_width);
    }
}

void require_valid(const pictureformat::PictureLoader& picture, const char* where)
{
    if (!picture.is_valid())
        throw GluckBadResource(where, "pl is not valid", picture.get_name());
}

} // namespace norv::lib3d::material
