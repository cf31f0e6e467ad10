#pragma once
// The pixels of a pass's target, where sprite edges are snapped so that they
// fall between pixels and texels land on pixel centres, as the device puts
// them (centres on integer coordinates). Each edge goes to the nearest pixel
// border, a tie towards the left and the top, so what is drawn lies within
// half a pixel of where it was asked for, whatever the camera's size against
// the target's. Without a known target a unit is a pixel; a camera that turns
// or foreshortens the plane has no pixel grid on it, and its sprites are not
// snapped.

#include <cmath>

#include "norv/math/vector3.h"

namespace norv::lib3d {
class RenderContext;
} // namespace norv::lib3d

namespace norv::lib3d::hard {

class PixelGrid {
public:
    explicit PixelGrid(const RenderContext& context);

    // Inline: called for every corner of every sprite that changed.
    math::Vector3<float> snap(const math::Vector3<float>& corner) const
    {
        if (!snaps_)
            return corner;
        const double x = x_per_unit_ * corner.x + x_per_depth_ * corner.z + x_offset_;
        const double y = y_per_unit_ * corner.y + y_per_depth_ * corner.z + y_offset_;
        return {static_cast<float>(corner.x + (edge(x) - x) / x_per_unit_),
                static_cast<float>(corner.y + (edge(y) - y) / y_per_unit_), corner.z};
    }

    // Equal grids snap every corner alike.
    bool operator==(const PixelGrid&) const = default;

private:
    // The nearest pixel border; a pixel centre goes to the border before it,
    // also when float arithmetic has put it a hair past.
    static double edge(double pixels) { return std::ceil(pixels - tie) - 0.5; }

    static constexpr double tie = 1.0 / 1024;

    bool snaps_ = true;
    // A unit a pixel, rows downwards, until a target is known.
    double x_per_unit_ = 1;
    double x_per_depth_ = 0;
    double x_offset_ = 0;
    double y_per_unit_ = -1;
    double y_per_depth_ = 0;
    double y_offset_ = 0;
};

} // namespace norv::lib3d::hard
