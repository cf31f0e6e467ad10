#pragma once
// In-memory textures: every level of every face holds 4 bytes per pixel at
// the level's rounded size (halved per level, at least 1), whatever the
// format. They survive a device loss.

#include <cstdint>
#include <vector>

#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/texture.h"

namespace norv::lib3d::hard::recording {

// The pixel memory of one texture face, level by level, made on first lock.
class Levels {
public:
    // Sizes end at 1 x 1 after 31 levels; a larger count gets no more.
    Levels(int level_count, int width_pow2, int height_pow2);

    // Null for a level the texture does not have.
    std::uint8_t* lock(int level, int& pitch);
    // Empty for a level never locked.
    const std::vector<std::uint8_t>& get_pixels(int level) const { return pixels_.at(level); }
    bool has_level(int level) const { return level >= 0 && level < static_cast<int>(pixels_.size()); }
    void release();

private:
    int width_;
    int height_;
    std::vector<std::vector<std::uint8_t>> pixels_;
};

class Texture : public hard::Texture, public DeviceResource {
public:
    Texture(DeviceResource::List& resources, int level_count, int format, int width, int height);

    bool is_loaded() const override { return loaded_; }
    bool bind(int) override { return true; }
    std::uint8_t* lock(int level, int& pitch) override { return levels_.lock(level, pitch); }
    // Loaded once a level the texture has is unlocked.
    void unlock(int level) override;
    void set_wrap(bool wrap) override { wrap_ = wrap; }

    void lose() override {}
    void release() override;

    bool get_wrap() const { return wrap_; }
    const std::vector<std::uint8_t>& get_pixels(int level) const { return levels_.get_pixels(level); }

private:
    Levels levels_;
    bool wrap_ = true;
    bool loaded_ = false;
};

class TextureCubic : public hard::TextureCubic, public DeviceResource {
public:
    TextureCubic(DeviceResource::List& resources, int level_count, int format, int width, int height);

    bool is_loaded() const override { return loaded_; }
    bool bind(int) override { return true; }
    // Null for a face outside 0..5 too.
    std::uint8_t* lock(int level, int face, int& pitch) override;
    void unlock(int level, int face) override;

    void lose() override {}
    void release() override;

    const std::vector<std::uint8_t>& get_pixels(int level, int face) const
    {
        return faces_.at(face).get_pixels(level);
    }

private:
    static bool is_face(int face) { return face >= 0 && face < face_count; }

    std::vector<Levels> faces_;
    bool loaded_ = false;
};

} // namespace norv::lib3d::hard::recording
