#pragma once
// Writing a picture's frames into device texture memory.

#include <cstdint>

#include "norv/pictureformat/picture_loader.h"

namespace norv::lib3d::material {

// Writes level `level` of a texture of frame 0's size: the picture's own
// frame when it has one of that size, else frame 0 scaled down by
// sampling, never more rows or columns than the level has. Rows go bottom
// row first from bits on, pitch bytes apart, in the given format.
void write_level(pictureformat::PictureLoader& picture, int level, int mip_levels, int format, std::uint8_t* bits,
                 int pitch);

// Throws norv::GluckBadResource "pl is not valid" naming the picture when it
// has no pixels.
void require_valid(const pictureformat::PictureLoader& picture, const char* where);

} // namespace norv::lib3d::material
