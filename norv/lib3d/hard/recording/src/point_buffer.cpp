/*
 * Copies points into memory once all three arrays prove long enough; a refused update keeps the
 * earlier points.
 */
#include "norv/lib3d/hard/recording/point_buffer.h"

#include <cstddef>

namespace norv::lib3d::hard::recording {

bool PointBuffer::update(const Floats& positions, int float_count, const Floats& colours, const Floats& sizes)
{
    if (float_count < 0)
        return false;
    // Counts position floats, three per point, dropping any remainder: 7 gives 2 points, which
    // need 6 position, 8 colour and 2 size values.
    const std::size_t count = static_cast<std::size_t>(float_count) / 3;
    // The count comes apart from the arrays: never read past them.
    if (positions.count() < 3 * count || colours.count() < 4 * count || sizes.count() < count)
        return false;
    positions_.assign(positions.data(), positions.data() + 3 * count);
    colours_.assign(colours.data(), colours.data() + 4 * count);
    sizes_.assign(sizes.data(), sizes.data() + count);
    valid_ = true;
    return true;
}

void PointBuffer::release()
{
    valid_ = false;
    positions_.clear();
    colours_.clear();
    sizes_.clear();
}

} // namespace norv::lib3d::hard::recording
