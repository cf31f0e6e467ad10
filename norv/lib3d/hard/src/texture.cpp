/*
 * Computes the sizes shared by textures: each side rounded up to a power of two, and the scale
 * that maps the real size onto the rounded one. A width of 100 becomes 128 with a u scale of
 * 0.78125.
 */
#include "norv/lib3d/hard/texture.h"

#include <bit>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/creation_order.h"

namespace norv::lib3d::hard {
namespace {

// The largest power of two an int can hold; rounding up anything greater would not fit.
constexpr int largest_size = 1 << 30;

int round_up(int size)
{
    if (size < 0 || size > largest_size)
        throw Gluck("norv::lib3d::hard::TextureBase::TextureBase", "texture size out of range");
    return size == 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(size)));
}

// An empty size has nothing to scale; 0/0 would make every coordinate NaN.
float scale(int size, int rounded)
{
    return rounded == 0 ? 1.0f : static_cast<float>(size) / static_cast<float>(rounded);
}

} // namespace

// Members are initialised in declaration order, so the rounded sizes must stay declared before the
// scales that read them.
TextureBase::TextureBase(int level_count, int format, int width, int height)
    : level_count_(level_count),
      format_(format),
      width_pow2_(round_up(width)),
      height_pow2_(round_up(height)),
      u_scale_(scale(width, width_pow2_)),
      v_scale_(scale(height, height_pow2_)),
      width_(static_cast<float>(width)),
      height_(static_cast<float>(height)),
      creation_order_(next_creation_order())
{
}

} // namespace norv::lib3d::hard
