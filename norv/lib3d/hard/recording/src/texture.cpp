/*
 * Keeps texture pixels in ordinary memory. A level has no storage until its first lock, which
 * sizes it and returns a pointer for the caller to fill; the matching unlock only marks the
 * texture as loaded. The cubic texture holds one such set of levels per face. A release empties
 * the levels and drops the mark, but the level slots stay, so a later lock can size them again.
 */
#include "norv/lib3d/hard/recording/texture.h"

#include <algorithm>
#include <cstddef>

namespace norv::lib3d::hard::recording {

// At most 31 levels keeps the highest one at 30, so the shifts in lock stay within a 32-bit int.
Levels::Levels(int level_count, int width_pow2, int height_pow2)
    : width_(width_pow2), height_(height_pow2), pixels_(std::clamp(level_count, 0, 31))
{
}

std::uint8_t* Levels::lock(int level, int& pitch)
{
    if (!has_level(level))
        return nullptr;
    // Sides halve per level but stop at 1: an 8 by 2 texture at level 2 is 2 by 1, with pitch 8.
    const std::size_t width = std::max(width_ >> level, 1);
    const std::size_t height = std::max(height_ >> level, 1);
    std::vector<std::uint8_t>& pixels = pixels_[level];
    pixels.resize(width * height * 4);
    pitch = static_cast<int>(width * 4);
    return pixels.data();
}

void Levels::release()
{
    for (std::vector<std::uint8_t>& level : pixels_)
        level = {};
}

Texture::Texture(DeviceResource::List& resources, int level_count, int format, int width, int height)
    : hard::Texture(level_count, format, width, height),
      DeviceResource(resources),
      levels_(level_count, get_width_pow2(), get_height_pow2())
{
}

void Texture::unlock(int level)
{
    if (levels_.has_level(level))
        loaded_ = true;
}

void Texture::release()
{
    levels_.release();
    loaded_ = false;
}

TextureCubic::TextureCubic(DeviceResource::List& resources, int level_count, int format, int width, int height)
    : hard::TextureCubic(level_count, format, width, height),
      DeviceResource(resources),
      faces_(face_count, Levels(level_count, get_width_pow2(), get_height_pow2()))
{
}

std::uint8_t* TextureCubic::lock(int level, int face, int& pitch)
{
    return is_face(face) ? faces_[face].lock(level, pitch) : nullptr;
}

void TextureCubic::unlock(int level, int face)
{
    if (is_face(face) && faces_[face].has_level(level))
        loaded_ = true;
}

void TextureCubic::release()
{
    for (Levels& face : faces_)
        face.release();
    loaded_ = false;
}

} // namespace norv::lib3d::hard::recording
