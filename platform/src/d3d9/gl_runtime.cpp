/*
 * Presents an OpenGL driver as a Direct3D 9 runtime with a single adapter, number 0. Control runs
 * from load_gl_runtime, which opens a context without a window to learn whether a driver is there,
 * through the module's version check to a runtime that holds a capability record read once from
 * that driver. The probing context is handed along this path by unique_ptr and given up when the
 * first device exists. Capability and format questions are answered from the stored record and
 * fixed format lists; display modes are asked of SDL at each call.
 */
#include <algorithm>
#include <cstring>

#include "d3d9/gl.h"
#include "d3d9/gl_context.h"
#include "d3d9/gl_device.h"
#include "platform/d3d9_gl.h"

namespace norv::platform::d3d9 {
namespace {

constexpr int sdk_version = 32;

bool is_one_of(Format format, std::initializer_list<Format> formats)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// What OpenGL 2.1 fixed function offers, in the capability record's terms:
// limits from the driver, the rest fixed. Pixel shader 1.4 and hardware
// transform and lighting put the device in the first driver class.
Caps query_caps()
{
    // Needs a current context. The locals start at values that stand if the driver writes nothing:
    // 0 for the limits and 1 for the point sizes.
    Caps caps;
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    GLfloat point_sizes[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, point_sizes);
    GLint volume = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &volume);
    caps.max_texture_width = caps.max_texture_height = static_cast<std::uint32_t>(max_size);
    caps.max_texture_aspect_ratio = static_cast<std::uint32_t>(max_size);
    caps.max_texture_repeat = 8192;
    caps.max_volume_extent = static_cast<std::uint32_t>(volume);
    // The record offers at most 8 stages whatever the driver has: 4 units give 4, 32 units give 8.
    caps.max_simultaneous_textures = caps.max_texture_blend_stages =
        static_cast<std::uint32_t>(std::min<GLint>(units, 8));
    // The driver writes a pair, smallest then largest size, so the maximum is the second element.
    caps.max_point_size = point_sizes[1];
    caps.max_anisotropy = 16;
    caps.max_primitive_count = 0xffffff;
    caps.max_vertex_index = 0xffffff;
    caps.max_vertex_shader_const = 256;
    caps.vertex_shader_version = 0xfffe0101u;
    caps.pixel_shader_version = 0xffff0104u;
    caps.dev_caps = Caps::dev_hw_rasterization | Caps::dev_hw_transform_and_light;
    caps.primitive_misc_caps = Caps::misc_mask_z | Caps::misc_cull_none | Caps::misc_cull_cw | Caps::misc_cull_ccw |
                               Caps::misc_color_write_enable | Caps::misc_blend_op;
    caps.raster_caps = Caps::raster_z_test;
    caps.z_cmp_caps = caps.alpha_cmp_caps = Caps::cmp_less | Caps::cmp_equal | Caps::cmp_less_equal |
                                            Caps::cmp_not_equal | Caps::cmp_always;
    caps.src_blend_caps = caps.dest_blend_caps = Caps::blend_one | Caps::blend_src_alpha | Caps::blend_inv_src_alpha;
    caps.texture_caps = Caps::texture_alpha | Caps::texture_mipmap | Caps::texture_cube_map |
                        Caps::texture_mip_cube_map | Caps::texture_volume_map | Caps::texture_mip_volume_map;
    caps.texture_address_caps = caps.volume_texture_address_caps =
        Caps::address_wrap | Caps::address_mirror | Caps::address_clamp | Caps::address_mirror_once;
    caps.stencil_caps = Caps::stencil_keep | Caps::stencil_incr_sat | Caps::stencil_decr_sat | Caps::stencil_incr |
                        Caps::stencil_decr;
    caps.fvf_caps = Caps::fvf_psize;
    caps.texture_op_caps = Caps::texop_modulate | Caps::texop_modulate2x | Caps::texop_blend_texture_alpha |
                           Caps::texop_multiply_add;
    return caps;
}

class GlRuntime : public Runtime {
public:
    // Takes over the probe context, which lives on here until create_device succeeds.
    GlRuntime(const Caps& caps, std::string description, bool headless, std::unique_ptr<GlContext> probe)
        : caps_(caps), description_(std::move(description)), headless_(headless), probe_(std::move(probe))
    {
    }

    int get_adapter_count() override { return 1; }

    // Hands out the copy taken when the runtime was made, so no context need be current here.
    HResult get_device_caps(int adapter, Caps& caps) override
    {
        if (adapter != 0)
            return invalid_call;
        caps = caps_;
        return ok;
    }

    HResult get_adapter_description(int adapter, std::string& description) override
    {
        if (adapter != 0)
            return invalid_call;
        description = description_;
        return ok;
    }

    HResult get_adapter_display_mode(int adapter, DisplayMode& mode) override
    {
        if (adapter != 0)
            return invalid_call;
        // Without a display, or when SDL fails, the size and refresh rate stay 0 and the call
        // still returns ok with the format filled in.
        mode = {};
        SDL_DisplayMode desktop;
        if (sdl_has_display() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            mode.width = static_cast<std::uint32_t>(desktop.w);
            mode.height = static_cast<std::uint32_t>(desktop.h);
            mode.refresh_rate = static_cast<std::uint32_t>(desktop.refresh_rate);
        }
        mode.format = format_x8r8g8b8;
        return ok;
    }

    // The display's modes; none without a display.
    int get_adapter_mode_count(int adapter, Format) override
    {
        if (adapter != 0 || !sdl_has_display())
            return 0;
        // SDL reports failure as a negative number, which becomes an empty list, so callers can
        // loop up to the count.
        return std::max(SDL_GetNumDisplayModes(0), 0);
    }

    HResult enum_adapter_modes(int adapter, Format format, int index, DisplayMode& mode) override
    {
        SDL_DisplayMode display;
        // The count is 0 for a wrong adapter or a missing display, so the index test covers both,
        // and SDL is asked only for an index in range. SDL_GetDisplayMode returns nonzero on
        // failure.
        if (index < 0 || index >= get_adapter_mode_count(adapter, format) || SDL_GetDisplayMode(0, index, &display))
            return invalid_call;
        // The format asked for has no influence: each mode is reported as X8R8G8B8, matching
        // get_adapter_display_mode.
        mode = {static_cast<std::uint32_t>(display.w), static_cast<std::uint32_t>(display.h),
                static_cast<std::uint32_t>(display.refresh_rate), format_x8r8g8b8};
        return ok;
    }

    HResult check_device_type(int adapter, Format display, Format back_buffer, bool) override
    {
        // The back buffer must have the display's layout, except that it may add alpha bits where
        // the display has unused ones. X8R8G8B8 with A8R8G8B8 passes; R5G6B5 with X8R8G8B8 does
        // not. The windowed flag does not count.
        const bool supported =
            (display == format_x8r8g8b8 && is_one_of(back_buffer, {format_x8r8g8b8, format_a8r8g8b8})) ||
            (display == format_r5g6b5 && back_buffer == format_r5g6b5) ||
            (display == format_x1r5g5b5 && is_one_of(back_buffer, {format_x1r5g5b5, format_a1r5g5b5}));
        return adapter == 0 && supported ? ok : not_available;
    }

    // Textures of 32 and 16 bits, never R8G8B8; render targets of 32 bits.
    HResult check_device_format(int adapter, Format, std::uint32_t usage, ResourceType type, Format format) override
    {
        bool supported = false;
        // The render target bit selects the stricter list, which also demands a plain texture:
        // A8R8G8B8 passes as a 2-D render target but not as a cube one, while as an ordinary
        // texture the type is not looked at.
        if (usage & usage_render_target)
            supported = type == resource_texture && is_one_of(format, {format_x8r8g8b8, format_a8r8g8b8});
        else
            supported = is_one_of(format, {format_a8r8g8b8, format_x8r8g8b8, format_a4r4g4b4, format_a1r5g5b5,
                                           format_x1r5g5b5, format_r5g6b5});
        return adapter == 0 && supported ? ok : not_available;
    }

    // A 24-bit depth buffer.
    HResult check_depth_stencil_match(int adapter, Format, Format, Format depth) override
    {
        return adapter == 0 && is_one_of(depth, {format_d24x8, format_d24s8}) ? ok : not_available;
    }

    // No multisampling.
    HResult check_device_multi_sample_type(int adapter, Format, bool, std::int32_t samples) override
    {
        return adapter == 0 && samples == 0 ? ok : not_available;
    }

    // Null means failure, for a wrong adapter as well as for a device that could not be made.
    // After a failure the probe is kept, so a later attempt still finds the display up.
    std::unique_ptr<Device> create_device(int adapter, WindowHandle window, std::uint32_t,
                                          PresentParameters& present) override
    {
        if (adapter != 0)
            return nullptr;
        // The smaller of the two texture limits goes in, one number that holds for both
        // directions.
        std::unique_ptr<Device> device = GlDevice::create(
            window, present, std::min(caps_.max_texture_width, caps_.max_texture_height), headless_);
        // The device's context keeps the display up from now on.
        if (device != nullptr)
            probe_.reset();
        return device;
    }

private:
    Caps caps_;
    std::string description_;
    bool headless_;
    // Keeps the display, and the driver loaded for it, up until the first
    // device has a context of its own.
    std::unique_ptr<GlContext> probe_;
};

// Holds the probe between loading and the first create, so the driver found at load time is not
// released in between.
class GlRuntimeModule : public RuntimeModule {
public:
    GlRuntimeModule(bool headless, std::unique_ptr<GlContext> probe) : headless_(headless), probe_(std::move(probe)) {}
    bool has_entry_point() override { return true; }

    // Only version 32 is accepted, and a refusal comes before the probe is touched, so a later
    // call with the right version can still use it. The first accepted call moves the probe out;
    // further calls open a context of their own and return null if that fails.
    std::unique_ptr<Runtime> create(int version) override
    {
        if (version != sdk_version)
            return nullptr;
        // The context that found the driver answers its questions.
        std::unique_ptr<GlContext> probe = probe_ != nullptr ? std::move(probe_) : GlContext::open_surfaceless();
        if (probe == nullptr)
            return nullptr;
        // Both glGetString and query_caps speak to the current context, so this has to come before
        // them.
        probe->make_current();
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // The renderer string becomes the adapter description. A null result is replaced first,
        // because a std::string must not be built from a null pointer.
        return std::make_unique<GlRuntime>(query_caps(), renderer != nullptr ? renderer : "", headless_,
                                           std::move(probe));
    }

private:
    bool headless_;
    std::unique_ptr<GlContext> probe_;
};

} // namespace

// Null tells the caller that no OpenGL context could be opened.
std::unique_ptr<RuntimeModule> load_gl_runtime(bool headless)
{
    std::unique_ptr<GlContext> probe = GlContext::open_surfaceless();
    if (probe == nullptr)
        return nullptr;
    return std::make_unique<GlRuntimeModule>(headless, std::move(probe));
}

// Works only on devices made by this runtime. For another kind of Device the cast gives null, and
// the outputs are left as they were.
bool read_back_buffer(Device& device, int& width, int& height, std::vector<std::uint8_t>& pixels)
{
    auto* gl = dynamic_cast<GlDevice*>(&device);
    if (gl == nullptr)
        return false;
    gl->read_back_buffer(width, height, pixels);
    return true;
}

bool get_redraw_counts(Device& device, RedrawCounts& counts)
{
    auto* gl = dynamic_cast<GlDevice*>(&device);
    if (gl == nullptr)
        return false;
    counts = gl->redraw_counts();
    return true;
}

} // namespace norv::platform::d3d9
