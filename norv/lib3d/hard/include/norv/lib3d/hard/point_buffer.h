#pragma once
// Points with a size and a colour each on a graphics device.

#include "norv/core/simple_array.h"

namespace norv::lib3d::hard {

class PointBuffer {
public:
    using Floats = SimpleArray<float>;

    PointBuffer() = default;
    virtual ~PointBuffer() = default;
    PointBuffer(const PointBuffer&) = delete;
    PointBuffer& operator=(const PointBuffer&) = delete;

    virtual bool is_operational() const = 0;
    // float_count / 3 points (truncated) from the x, y, z triples of
    // positions, with r, g, b, a colours and one size per point. False when
    // an array holds fewer values than that many points need.
    virtual bool update(const Floats& positions, int float_count, const Floats& colours, const Floats& sizes) = 0;
    virtual void draw(int first_point, int point_count) = 0;
};

} // namespace norv::lib3d::hard
