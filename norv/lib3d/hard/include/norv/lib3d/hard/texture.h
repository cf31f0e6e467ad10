#pragma once
// Textures on a graphics device. Devices round sizes up to powers of two;
// texture coordinates stay in the requested size's 0..1 range and binding
// scales them onto the used part.

#include <cstdint>

#include "norv/lib3d/hard/hardware_dependent_object.h"

namespace norv::lib3d::hard {

class TextureBase {
public:
    virtual ~TextureBase() = default;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    // The number of levels the uploader offers through lock.
    int get_level_count() const { return level_count_; }
    // The pixel-format kind (0 to 8) of the device's format.
    int get_format() const { return format_; }
    int get_width_pow2() const { return width_pow2_; }
    int get_height_pow2() const { return height_pow2_; }
    // requested size / rounded size
    float get_u_scale() const { return u_scale_; }
    float get_v_scale() const { return v_scale_; }
    // As requested.
    float get_width() const { return width_; }
    float get_height() const { return height_; }

    // When the texture was made among the device objects; see creation_order.h.
    std::uint64_t get_creation_order() const { return creation_order_; }

    // The content is on the device: an uploader that finds true uploads nothing.
    virtual bool is_loaded() const = 0;
    // Selects the texture for a texture stage of the device.
    virtual bool bind(int stage) = 0;

protected:
    // Sizes must lie in 0..2^30, else norv::Gluck.
    TextureBase(int level_count, int format, int width, int height);

    void set_level_count(int level_count) { level_count_ = level_count; }

private:
    int level_count_;
    int format_;
    int width_pow2_;
    int height_pow2_;
    float u_scale_;
    float v_scale_;
    float width_;
    float height_;
    std::uint64_t creation_order_;
};

class Texture : public TextureBase {
public:
    // The first row of that level, its row pitch in bytes through pitch; null
    // when the texture takes no data for the level.
    virtual std::uint8_t* lock(int level, int& pitch) = 0;
    virtual void unlock(int level) = 0;
    // Repeat when true (at creation), clamp when false.
    virtual void set_wrap(bool wrap) = 0;

protected:
    using TextureBase::TextureBase;
};

// Faces 0 to 5: +X, -X, +Y, -Y, +Z, -Z.
class TextureCubic : public TextureBase {
public:
    static constexpr int face_count = 6;

    virtual std::uint8_t* lock(int level, int face, int& pitch) = 0;
    virtual void unlock(int level, int face) = 0;

protected:
    using TextureBase::TextureBase;
};

} // namespace norv::lib3d::hard

template <>
struct norv::HardwareDataKind<norv::lib3d::hard::Texture> {
    static constexpr const char* name = "class norv::lib3d::hard::Texture";
};

template <>
struct norv::HardwareDataKind<norv::lib3d::hard::TextureCubic> {
    static constexpr const char* name = "class norv::lib3d::hard::TextureCubic";
};
