/*
 * Paces the program against the device with two tiny render targets, and builds the one-pixel
 * fallback textures. FrameWait saves the device's surfaces when made, changes them in run and puts
 * them back when destroyed. DefaultTextures makes its textures through one_texel, which relies on
 * write_texel to pack the channels.
 */
#include "device_objects.h"

namespace norv::lib3d::hard::directx8 {

// The targets are created lockable because run locks them. An unknown format leaves both null,
// which turns run into a no-op.
FrameWait::FrameWait(d3d::Device& device, d3d::Format render_target_format) : device_(device)
{
    if (render_target_format != d3d::format_unknown) {
        for (std::shared_ptr<d3d::Surface>& target : targets_)
            target = device_.create_render_target(2, 2, render_target_format, 0, 0, true);
    }
    back_buffer_ = device_.get_render_target(0);
    depth_ = device_.get_depth_stencil_surface();
}

FrameWait::~FrameWait()
{
    device_.set_render_target(0, back_buffer_);
    device_.set_depth_stencil_surface(depth_);
}

// Leaves the small target set and no depth surface, so the caller must set its own surfaces before
// drawing on.
void FrameWait::run()
{
    if (targets_[0] == nullptr || targets_[1] == nullptr)
        return;
    // The first call draws into target 1 and locks target 0; the next does the opposite. The
    // locked target is thus the one drawn into by the call before.
    toggle_ = !toggle_;
    device_.set_render_target(0, targets_[toggle_ ? 1 : 0]);
    device_.set_depth_stencil_surface(nullptr);
    device_.begin_scene();
    device_.set_fvf(d3d::fvf_xyz);
    static const float triangle[9] = {0, 0, 0, 1, 1, 1, 1, 0, 1};
    // One triangle of three vertices, each three floats or 12 bytes.
    device_.draw_primitive_up(d3d::primitive_triangle_list, 1, triangle, 12);
    device_.end_scene();
    // Returns once the device has finished the previous frame's drawing.
    d3d::LockedRect locked;
    d3d::Surface& other = *targets_[toggle_ ? 0 : 1];
    if (other.lock_rect(locked, d3d::lock_no_sys_lock) == d3d::ok)
        other.unlock_rect();
}

namespace {

// Returns null if the texture cannot be made. If only the lock fails, the texture is still
// returned, with its pixel unwritten.
std::shared_ptr<d3d::Texture> one_texel(d3d::Device& device, d3d::Format format, std::uint8_t a, std::uint8_t r,
                                        std::uint8_t g, std::uint8_t b)
{
    std::shared_ptr<d3d::Texture> texture = device.create_texture(1, 1, 1, 0, format, d3d::pool_managed);
    if (texture == nullptr)
        return nullptr;
    d3d::LockedRect locked;
    if (texture->lock_rect(0, locked, d3d::lock_no_sys_lock) != d3d::ok)
        return texture;
    write_texel(format, a, r, g, b, static_cast<std::uint8_t*>(locked.bits));
    texture->unlock_rect(0);
    return texture;
}

} // namespace

// Black is fully transparent as well. The normal of 127, 127, 255 decodes to roughly (0, 0, 1),
// pointing straight out of the surface.
DefaultTextures::DefaultTextures(d3d::Device& device, d3d::Format normal_format)
    : black(one_texel(device, d3d::format_a8r8g8b8, 0, 0, 0, 0)),
      normal(one_texel(device, normal_format, 255, 127, 127, 255)),
      white(one_texel(device, d3d::format_a8r8g8b8, 255, 255, 255, 255))
{
}

String format_name(d3d::Format format)
{
    switch (format) {
    case d3d::format_a2b10g10r10:
        return "D3DFMT_A2B10G10R10";
    case d3d::format_a8r8g8b8:
        return "D3DFMT_A8R8G8B8";
    case d3d::format_x8r8g8b8:
        return "D3DFMT_X8R8G8B8";
    case d3d::format_r8g8b8:
        return "D3DFMT_R8G8B8";
    case d3d::format_a1r5g5b5:
        return "D3DFMT_A1R5G5B5";
    case d3d::format_x1r5g5b5:
        return "D3DFMT_X1R5G5B5";
    case d3d::format_r5g6b5:
        return "D3DFMT_R5G6B5";
    case d3d::format_a4r4g4b4:
        return "D3DFMT_A4R4G4B4";
    case d3d::format_d24s8:
        return "D3DFMT_D24S8";
    case d3d::format_d32:
        return "D3DFMT_D32";
    case d3d::format_d24x8:
        return "D3DFMT_D24X8";
    case d3d::format_d16:
        return "D3DFMT_D16";
    case d3d::format_d24x4s4:
        return "D3DFMT_D24X4S4";
    case d3d::format_d16_lockable:
        return "D3DFMT_D16_LOCKABLE";
    case d3d::format_d15s1:
        return "D3DFMT_D15S1";
    default:
        return String();
    }
}

// The caller must provide room for the pixel: 4, 3 or 2 bytes depending on the format. An
// unsupported format writes nothing.
bool write_texel(d3d::Format format, std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t* out)
{
    std::uint32_t word = 0;
    switch (format) {
    case d3d::format_a8r8g8b8:
    case d3d::format_x8r8g8b8:
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out[3] = a;
        return true;
    case d3d::format_r8g8b8:
        out[0] = b;
        out[1] = g;
        out[2] = r;
        return true;
    case d3d::format_r5g6b5:
        // Keeps the top bits of each channel: red 255, green 128, blue 0 gives 31, 32, 0 and the
        // word 0xfc00.
        word = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        break;
    case d3d::format_a1r5g5b5:
    case d3d::format_x1r5g5b5:
        // Alpha shrinks to one bit, set from 128 upwards.
        word = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        break;
    case d3d::format_a4r4g4b4:
        word = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        break;
    default:
        return false;
    }
    // The 16-bit formats are stored low byte first, so 0xfc00 becomes 0x00, 0xfc.
    out[0] = static_cast<std::uint8_t>(word);
    out[1] = static_cast<std::uint8_t>(word >> 8);
    return true;
}

} // namespace norv::lib3d::hard::directx8
