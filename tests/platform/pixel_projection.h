#pragma once
// The projection the device tests draw with.

#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

// Pixels of the client area as positions: x right, y down, 1 unit a pixel.
inline Matrix pixel_projection(float width, float height)
{
    Matrix m;
    m.m[0] = 2 / width;
    m.m[5] = -2 / height;
    m.m[10] = 1;
    m.m[12] = -1;
    m.m[13] = 1;
    m.m[15] = 1;
    return m;
}

} // namespace norv::platform::d3d9
