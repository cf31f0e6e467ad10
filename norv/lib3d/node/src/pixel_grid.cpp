/*
 * Works out how world coordinates map to viewport pixels for one render context, as a factor and
 * an offset per axis. Snapping is allowed only for an affine projection in which x and y do not
 * affect each other.
 */
#include "norv/lib3d/pixel_grid.h"

#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard {

PixelGrid::PixelGrid(const RenderContext& context)
{
    if (context.target_width <= 0 || context.target_height <= 0)
        return;
    math::Matrix4<float> m = context.projection;
    m *= math::inverse(context.camera_world);
    const Viewport& viewport = context.viewport;
    const double w = context.target_width;
    const double h = context.target_height;
    // The viewport in whole pixels, as the device sets it.
    const int width = static_cast<int>(w * (viewport.right + 1) / 2) - static_cast<int>(w * (viewport.left + 1) / 2);
    // Each edge is cut to whole pixels before subtracting, so neighbouring viewports meet: a 101
    // pixel wide target split in the middle gives 50 and 51.
    const int height =
        static_cast<int>(h - h * (viewport.bottom + 1) / 2) - static_cast<int>(h - h * (viewport.top + 1) / 2);
    const bool flat = m(0, 1) == 0 && m(1, 0) == 0 && m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 &&
                      m(3, 3) == 1 && m(0, 0) != 0 && m(1, 1) != 0;
    snaps_ = flat && width > 0 && height > 0;
    // Pixels from the viewport's left-top corner, rows downwards.
    x_per_unit_ = static_cast<double>(m(0, 0)) * width / 2;
    x_per_depth_ = static_cast<double>(m(0, 2)) * width / 2;
    // Maps -1..1 to 0..width: with width 800 and no shift, the centre lands on pixel 400.
    x_offset_ = (static_cast<double>(m(0, 3)) + 1) * width / 2;
    y_per_unit_ = -static_cast<double>(m(1, 1)) * height / 2;
    y_per_depth_ = -static_cast<double>(m(1, 2)) * height / 2;
    y_offset_ = (1 - static_cast<double>(m(1, 3))) * height / 2;
}

} // namespace norv::lib3d::hard
