#pragma once

#include "norv/core/atom.h"
#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/render_target.h"
#include "norv/lib3d/hard/texture.h"

namespace norv::lib3d::hard::recording {

// A render-to-texture surface of the rounded size. What is drawn into it is
// only recorded by the hardware; its texture binds but takes no uploads.
class RenderTarget : public hard::RenderTarget, public DeviceResource {
public:
    RenderTarget(DeviceResource::List& resources, const Atom& name, int width, int height)
        : hard::RenderTarget(name), DeviceResource(resources), texture_(width, height)
    {
    }

    int get_width() const override { return texture_.get_width_pow2(); }
    int get_height() const override { return texture_.get_height_pow2(); }
    bool start_scene(double, double, double, double) override { return true; }

    void lose() override {}
    void release() override {}

    hard::Texture& get_texture() { return texture_; }

private:
    class Face : public hard::Texture {
    public:
        Face(int width, int height) : hard::Texture(1, 0, width, height) {}

        bool is_loaded() const override { return true; }
        bool bind(int) override { return true; }
        std::uint8_t* lock(int, int&) override { return nullptr; }
        void unlock(int) override {}
        void set_wrap(bool) override {}
    };

    Face texture_;
};

} // namespace norv::lib3d::hard::recording
