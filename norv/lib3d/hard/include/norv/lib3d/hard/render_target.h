#pragma once
// A surface scenes are drawn into: a device's back buffer or a texture.

#include "norv/core/atom.h"

namespace norv::lib3d::hard {

class RenderTarget {
public:
    explicit RenderTarget(const Atom& name) : name_(name) {}
    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    const Atom& get_name() const { return name_; }

    virtual int get_width() const = 0;
    virtual int get_height() const = 0;
    // Makes this surface the drawing target, begins a scene and sets the
    // viewport, given in normalised device coordinates (-1..1, y upwards;
    // (-1, 1, 1, -1) is the whole surface). False: draw nothing.
    virtual bool start_scene(double left, double right, double top, double bottom) = 0;

private:
    Atom name_;
};

} // namespace norv::lib3d::hard
