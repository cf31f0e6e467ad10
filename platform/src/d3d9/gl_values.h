#pragma once
// Small helpers the device's files share for handing Direct3D values to
// OpenGL.

#include <cstdint>

#include "d3d9/gl.h"

namespace norv::platform::d3d9 {

inline void enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// An A8R8G8B8 colour as OpenGL's R, G, B, A floats.
inline void colour_floats(std::uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xff) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xff) / 255.0f;
    out[2] = static_cast<float>(argb & 0xff) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

} // namespace norv::platform::d3d9
