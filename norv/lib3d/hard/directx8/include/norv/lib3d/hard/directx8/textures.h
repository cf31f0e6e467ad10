#pragma once
// Textures, cube textures and render targets on the Direct3D 9 device.
// Sizes are rounded up to powers of two; a smaller picture fills its own
// part of the texture, its last column and row repeated to the edges, and
// binding scales texture coordinates onto that part. Textures larger than
// the device allows skip their largest levels.

#include <cstdint>
#include <memory>

#include "norv/core/atom.h"
#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/render_target.h"
#include "norv/lib3d/hard/texture.h"
#include "platform/d3d9.h"

namespace norv::lib3d::hard::directx8 {

class Hardware;

class Texture : public hard::Texture, public DeviceResource {
public:
    // kind: the pixel-format kind; the device format is the mode's for it.
    Texture(Hardware& hardware, int level_count, int kind, int width, int height);
    ~Texture() override;

    bool is_loaded() const override { return loaded_; }
    bool bind(int stage) override;
    // Null for the skipped levels.
    std::uint8_t* lock(int level, int& pitch) override;
    // Pads the edges, then rebuilds the smaller levels from this one.
    void unlock(int level) override;
    void set_wrap(bool wrap) override { wrap_ = wrap; }

    void lose() override {}
    void release() override;

    int get_skip_levels() const { return skip_levels_; }
    const std::shared_ptr<platform::d3d9::Texture>& get_texture() const { return texture_; }

private:
    Hardware& hardware_;
    platform::d3d9::Format device_format_;
    bool wrap_ = true;
    std::shared_ptr<platform::d3d9::Texture> texture_;
    bool loaded_ = false;
    int skip_levels_ = 0;
    std::uint8_t* pixels_ = nullptr;
    int pitch_ = 0;
};

class TextureCubic : public hard::TextureCubic, public DeviceResource {
public:
    TextureCubic(Hardware& hardware, int level_count, int kind, int width, int height);
    ~TextureCubic() override;

    bool is_loaded() const override { return loaded_; }
    bool bind(int stage) override;
    std::uint8_t* lock(int level, int face, int& pitch) override;
    void unlock(int level, int face) override;

    void lose() override {}
    void release() override;

private:
    Hardware& hardware_;
    std::shared_ptr<platform::d3d9::CubeTexture> texture_;
    bool loaded_ = false;
};

// What a device without a cube format of the kind makes: loaded, empty.
class InertTextureCubic : public hard::TextureCubic {
public:
    InertTextureCubic(int level_count, int kind, int width, int height);
    bool is_loaded() const override { return true; }
    bool bind(int) override { return true; }
    std::uint8_t* lock(int, int, int&) override { return nullptr; }
    void unlock(int, int) override {}
};

// A texture scenes are drawn into; made anew, empty, after every reset.
class RenderTarget : public hard::RenderTarget, public DeviceResource {
public:
    RenderTarget(Hardware& hardware, const Atom& name, int width, int height);
    ~RenderTarget() override;

    int get_width() const override { return face_.get_width_pow2(); }
    int get_height() const override { return face_.get_height_pow2(); }
    bool start_scene(double left, double right, double top, double bottom) override;

    void lose() override { release(); }
    void release() override;

    // The texture materials bind.
    hard::Texture& get_face() { return face_; }

private:
    class Face : public hard::Texture {
    public:
        Face(RenderTarget& target, int width, int height);
        bool is_loaded() const override { return true; }
        // With the identity texture transform: the face fills its texture.
        bool bind(int stage) override;
        std::uint8_t* lock(int, int&) override { return nullptr; }
        void unlock(int) override {}
        void set_wrap(bool) override {}

    private:
        RenderTarget& target_;
    };

    Hardware& hardware_;
    Face face_;
    std::shared_ptr<platform::d3d9::Texture> texture_;
    bool created_ = false;
};

} // namespace norv::lib3d::hard::directx8
