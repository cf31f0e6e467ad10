/*
 * Declares the abstract calls through which the engine draws. Control runs down a chain:
 * RuntimeModule makes a Runtime, the Runtime answers questions about adapters and makes a Device,
 * and the Device makes resources, holds state and draws. Most operations report an HResult, while
 * those that make objects return a pointer. Runtime and device have a single owner; resources are
 * shared between the caller and the device.
 */
#pragma once
// A Direct3D 9-shaped graphics runtime: the runtime object of the adapters,
// the device, and its buffers, textures and surfaces, with only the calls,
// values and results the engine's device layer uses. Two implementations
// exist: one draws with OpenGL (d3d9_gl.h), the other records the calls
// for tests (d3d9_recording.h). Both behave as Direct3D 9 does: clip depth
// 0..w, pixel centres on integers, viewports counted from the top, clears
// limited to the viewport and deaf to the write masks, counter-clockwise
// culling, colours as bytes B, G, R, A, the exact alpha test, sampler states
// per stage, managed resources that survive a reset and default ones that
// must be released before it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window.h"

namespace norv::platform::d3d9 {

using HResult = std::int32_t;
// Success is 0 and the failure codes below have the top bit set, so they are negative as signed
// values: 0x88760868 reads as -2005530520. A test for less than 0 catches them all.
inline constexpr HResult ok = 0;
// Lost and not yet recoverable: the caller waits and asks test_cooperative_level again.
inline constexpr HResult device_lost = static_cast<HResult>(0x88760868u);
// The device can be recovered now, and reset is the next call.
inline constexpr HResult device_not_reset = static_cast<HResult>(0x88760869u);
inline constexpr HResult invalid_call = static_cast<HResult>(0x8876086cu);
inline constexpr HResult not_available = static_cast<HResult>(0x8876086au);
inline constexpr HResult out_of_video_memory = static_cast<HResult>(0x8876017cu);

// The numbers are Direct3D's own. Colour names list the channels from the highest bit down, with
// their widths: in r5g6b5 full red is 0xF800, and a pixel takes 2 bytes.
enum Format : std::int32_t {
    format_unknown = 0,
    format_r8g8b8 = 20,
    format_a8r8g8b8 = 21,
    format_x8r8g8b8 = 22,
    format_r5g6b5 = 23,
    format_x1r5g5b5 = 24,
    format_a1r5g5b5 = 25,
    format_a4r4g4b4 = 26,
    format_a2b10g10r10 = 31,
    format_d16_lockable = 70,
    format_d32 = 71,
    format_d15s1 = 73,
    format_d24s8 = 75,
    format_d24x8 = 77,
    format_d24x4s4 = 79,
    format_d16 = 80,
    // 16-bit indices reach vertex 65535 at most; larger meshes need index32.
    format_index16 = 101,
    format_index32 = 102,
};

// Bytes per pixel of a colour format; 0 for the others.
int bytes_per_pixel(Format format);

enum Pool : std::int32_t { pool_default = 0, pool_managed = 1 };

// Bits to be combined: a write-only buffer of points is 0x8 | 0x40 = 0x48.
enum Usage : std::uint32_t {
    usage_render_target = 0x1,
    usage_write_only = 0x8,
    usage_do_not_clip = 0x20,
    usage_points = 0x40,
    usage_auto_gen_mipmap = 0x400,
};

enum ResourceType : std::int32_t { resource_texture = 3, resource_cube_texture = 5 };

// The bits say which fields a vertex has; their order in memory is fixed as position, normal,
// point size, diffuse, texture coordinates. Position, normal and one coordinate pair give 0x112
// and 12 + 12 + 8 = 32 bytes, which the stride must match.
enum Fvf : std::uint32_t {
    fvf_xyz = 0x002,
    fvf_normal = 0x010,
    fvf_psize = 0x020,
    fvf_diffuse = 0x040,
    fvf_tex1 = 0x100,
};

enum PrimitiveType : std::int32_t { primitive_point_list = 1, primitive_triangle_list = 4 };

// A vertex is multiplied by world, then view, then projection.
enum TransformState : std::int32_t {
    transform_view = 2,
    transform_projection = 3,
    transform_texture0 = 16,
    transform_world = 256,
};

// Every value travels as a 32-bit word: switches as 0 or 1, the blend, cull and compare states as
// numbers of the enums below.
enum RenderState : std::int32_t {
    rs_z_enable = 7,
    rs_z_write_enable = 14,
    rs_alpha_test_enable = 15,
    rs_src_blend = 19,
    rs_dest_blend = 20,
    rs_cull_mode = 22,
    rs_z_func = 23,
    rs_alpha_ref = 24,
    rs_alpha_func = 25,
    rs_dither_enable = 26,
    rs_alpha_blend_enable = 27,
    rs_specular_enable = 29,
    rs_stencil_enable = 52,
    rs_texture_factor = 60,
    rs_lighting = 137,
    rs_ambient = 139,
    rs_normalize_normals = 143,
    rs_point_sprite_enable = 156,
};

// Source alpha paired with its inverse is ordinary transparency: alpha 0.25 gives a quarter of the
// new colour and three quarters of the old.
enum Blend : std::uint32_t { blend_zero = 1, blend_one = 2, blend_src_alpha = 5, blend_inv_src_alpha = 6 };
// Names the winding that is dropped, so cull_ccw keeps the clockwise faces.
enum Cull : std::uint32_t { cull_none = 1, cull_cw = 2, cull_ccw = 3 };
// The new value stands on the left: compare_less passes a pixel whose depth is below the stored
// one.
enum Compare : std::uint32_t {
    compare_never = 1,
    compare_less = 2,
    compare_equal = 3,
    compare_less_equal = 4,
    compare_greater = 5,
    compare_not_equal = 6,
    compare_greater_equal = 7,
    compare_always = 8,
};

enum SamplerState : std::int32_t {
    ss_address_u = 1,
    ss_address_v = 2,
    ss_address_w = 3,
    ss_mag_filter = 5,
    ss_min_filter = 6,
    ss_mip_filter = 7,
};
enum TextureAddress : std::uint32_t { address_wrap = 1, address_clamp = 3 };
enum TextureFilter : std::uint32_t { filter_none = 0, filter_point = 1, filter_linear = 2 };

// Colour and alpha are combined separately, each with its own operation and arguments.
enum TextureStageState : std::int32_t {
    tss_color_op = 1,
    tss_color_arg1 = 2,
    tss_color_arg2 = 3,
    tss_alpha_op = 4,
    tss_alpha_arg1 = 5,
    tss_alpha_arg2 = 6,
    tss_tex_coord_index = 11,
    tss_texture_transform_flags = 24,
    tss_color_arg0 = 26,
    tss_constant = 32,
};
enum TextureOp : std::uint32_t { top_disable = 1, top_select_arg1 = 2, top_modulate = 4, top_lerp = 25 };
// ta_current is the result of the stage before, and at stage 0 the diffuse colour. ta_tfactor
// reads the one rs_texture_factor of the device, ta_constant the tss_constant of its own stage.
enum TextureArg : std::uint32_t {
    ta_diffuse = 0,
    ta_current = 1,
    ta_texture = 2,
    ta_tfactor = 3,
    ta_constant = 6,
};
// With count2 a coordinate pair is treated as (u, v, 1), so a shift belongs in m[8] and m[9] of
// the texture matrix and not in m[12] and m[13].
enum TextureTransformFlags : std::uint32_t { ttff_disable = 0, ttff_count2 = 2 };

// Direct3D fails a clear that names a buffer which is not there, such as clear_stencil with a
// d24x8 depth surface.
enum ClearFlags : std::uint32_t { clear_target = 1, clear_zbuffer = 2, clear_stencil = 4 };

// Exactly one of these is chosen for a device.
enum CreateFlags : std::uint32_t {
    create_software_vertex_processing = 0x20,
    create_hardware_vertex_processing = 0x40,
    create_mixed_vertex_processing = 0x80,
};

enum LockFlags : std::uint32_t { lock_no_sys_lock = 0x800 };

enum LightType : std::int32_t { light_point = 1, light_directional = 3 };

// Colours as the device takes them.
struct ColorValue {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

struct Vector {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Row-vector matrices, the 16 values row by row.
struct Matrix {
    // With row vectors the translation stands in m[12], m[13] and m[14]. A fresh matrix is all
    // zeros and not the identity, so it collapses whatever it transforms.
    float m[16] = {};

    static Matrix identity();
};

// Clip coordinates, once divided by w, map onto this rectangle: in one of 800 x 600 at the origin,
// (0.5, 0.5) lands at x = 1.5 * 400 = 600 and y = 0.5 * 300 = 150.
struct Viewport {
    std::uint32_t x = 0;
    // Counted from the top of the target.
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float min_z = 0;
    float max_z = 1;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    // The specular exponent: higher values make a smaller, sharper highlight.
    float power = 0;
};

// A point light uses position and ignores direction; a directional light does the reverse, and
// neither range nor attenuation affects it.
struct Light {
    LightType type = light_point;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector position;
    // Where the light travels.
    Vector direction;
    float range = 0;
    float falloff = 0;
    // Brightness at distance d is divided by a0 + a1 * d + a2 * d * d: with 1, 0.5 and 0, a point
    // light is halved at distance 2.
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
};

// Device creation and reset take this by non-const reference, and Direct3D writes the size it
// chose back. A caller that wants the client area again after a resize has to put 0 x 0 back
// first.
struct PresentParameters {
    // 0 x 0: the window's client area.
    std::uint32_t back_buffer_width = 0;
    std::uint32_t back_buffer_height = 0;
    Format back_buffer_format = format_unknown;
    std::uint32_t back_buffer_count = 0;
    // Direct3D allows multisampling only together with the discard swap effect.
    std::int32_t multi_sample_type = 0;
    std::uint32_t multi_sample_quality = 0;
    // 1: discard.
    std::int32_t swap_effect = 0;
    WindowHandle device_window = nullptr;
    bool windowed = false;
    // When set, the device makes a depth surface of the format below along with the back buffer;
    // when not, that format is ignored.
    bool enable_auto_depth_stencil = false;
    Format auto_depth_stencil_format = format_unknown;
    std::uint32_t flags = 0;
    // Has to be 0 in windowed mode, where the desktop sets the rate.
    std::uint32_t full_screen_refresh_rate = 0;
    // 0: wait for the display's refresh.
    std::uint32_t presentation_interval = 0;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refresh_rate = 0;
    Format format = format_unknown;
};

struct LockedRect {
    // Bytes from one row to the next, possibly more than the pixels need. At pitch 1024 and 4
    // bytes a pixel, pixel (3, 2) lies at 2 * 1024 + 3 * 4 = 2060.
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

// The capability record of an adapter: the fields the device layer reads.
struct Caps {
    // Bits of the flag words.
    static constexpr std::uint32_t dev_hw_rasterization = 0x80000;
    static constexpr std::uint32_t dev_hw_transform_and_light = 0x10000;
    static constexpr std::uint32_t misc_mask_z = 0x2;
    static constexpr std::uint32_t misc_cull_none = 0x10;
    static constexpr std::uint32_t misc_cull_cw = 0x20;
    static constexpr std::uint32_t misc_cull_ccw = 0x40;
    static constexpr std::uint32_t misc_color_write_enable = 0x80;
    static constexpr std::uint32_t misc_blend_op = 0x800;
    static constexpr std::uint32_t raster_z_test = 0x10;
    // Comparison bits follow the Compare enum as 1 << (value - 1): compare_less_equal is 4, so its
    // bit is 0x8. The blend bits below relate to Blend in the same way.
    static constexpr std::uint32_t cmp_less = 0x2;
    static constexpr std::uint32_t cmp_equal = 0x4;
    static constexpr std::uint32_t cmp_less_equal = 0x8;
    static constexpr std::uint32_t cmp_not_equal = 0x20;
    static constexpr std::uint32_t cmp_always = 0x80;
    static constexpr std::uint32_t blend_one = 0x2;
    static constexpr std::uint32_t blend_src_alpha = 0x10;
    static constexpr std::uint32_t blend_inv_src_alpha = 0x20;
    // A restriction, not an ability: when set, texture sizes must be powers of two. The
    // square-only bit and the two other pow2 bits restrict in the same sense.
    static constexpr std::uint32_t texture_pow2 = 0x2;
    static constexpr std::uint32_t texture_alpha = 0x4;
    static constexpr std::uint32_t texture_square_only = 0x20;
    static constexpr std::uint32_t texture_mipmap = 0x4000;
    static constexpr std::uint32_t texture_volume_map = 0x2000;
    static constexpr std::uint32_t texture_cube_map = 0x800;
    static constexpr std::uint32_t texture_mip_volume_map = 0x8000;
    static constexpr std::uint32_t texture_mip_cube_map = 0x10000;
    static constexpr std::uint32_t texture_cube_map_pow2 = 0x20000;
    static constexpr std::uint32_t texture_volume_map_pow2 = 0x40000;
    static constexpr std::uint32_t address_wrap = 0x1;
    static constexpr std::uint32_t address_mirror = 0x2;
    static constexpr std::uint32_t address_clamp = 0x4;
    static constexpr std::uint32_t address_mirror_once = 0x20;
    static constexpr std::uint32_t stencil_keep = 0x1;
    static constexpr std::uint32_t stencil_incr_sat = 0x8;
    static constexpr std::uint32_t stencil_decr_sat = 0x10;
    static constexpr std::uint32_t stencil_incr = 0x40;
    static constexpr std::uint32_t stencil_decr = 0x80;
    static constexpr std::uint32_t fvf_psize = 0x100000;
    static constexpr std::uint32_t texop_modulate = 0x8;
    static constexpr std::uint32_t texop_modulate2x = 0x10;
    static constexpr std::uint32_t texop_blend_texture_alpha = 0x800;
    static constexpr std::uint32_t texop_multiply_add = 0x1000000;

    std::uint32_t dev_caps = 0;
    std::uint32_t primitive_misc_caps = 0;
    std::uint32_t raster_caps = 0;
    std::uint32_t z_cmp_caps = 0;
    std::uint32_t src_blend_caps = 0;
    std::uint32_t dest_blend_caps = 0;
    std::uint32_t alpha_cmp_caps = 0;
    std::uint32_t texture_caps = 0;
    std::uint32_t texture_address_caps = 0;
    std::uint32_t volume_texture_address_caps = 0;
    std::uint32_t stencil_caps = 0;
    std::uint32_t fvf_caps = 0;
    std::uint32_t texture_op_caps = 0;
    std::uint32_t max_texture_width = 0;
    std::uint32_t max_texture_height = 0;
    std::uint32_t max_volume_extent = 0;
    std::uint32_t max_texture_repeat = 0;
    std::uint32_t max_texture_aspect_ratio = 0;
    std::uint32_t max_anisotropy = 0;
    // Stages and textures are limited separately: an adapter may offer more blending stages than
    // textures it can read in one pass.
    std::uint32_t max_texture_blend_stages = 0;
    std::uint32_t max_simultaneous_textures = 0;
    float max_point_size = 0;
    std::uint32_t max_primitive_count = 0;
    // A value of 0xFFFF or less means that 32-bit indices are not supported.
    std::uint32_t max_vertex_index = 0;
    // Packed, with the major version in bits 8 to 15 and the minor in the low byte: vertex shader
    // 2.0 reads 0xFFFE0200. The high word must be the same on both sides of a comparison.
    std::uint32_t vertex_shader_version = 0;
    std::uint32_t max_vertex_shader_const = 0;
    std::uint32_t pixel_shader_version = 0;
};

// Device objects. The device keeps its own reference to what is set on it,
// so an object may be dropped while it is still set.
class Resource {
public:
    // There is no release call: an object goes when its last shared_ptr does.
    virtual ~Resource() = default;
};

class Surface : public Resource {
public:
    // The bits are valid only until unlock_rect, and the surface must be unlocked before it is
    // drawn with.
    virtual HResult lock_rect(LockedRect& locked, std::uint32_t flags) = 0;
    virtual HResult unlock_rect() = 0;
};

class BaseTexture : public Resource {
public:
    virtual std::uint32_t get_level_count() const = 0;
};

class Texture : public BaseTexture {
public:
    // Each level halves the one above, down to 1: level 3 of a 256 x 64 texture is 32 x 8.
    virtual HResult lock_rect(std::uint32_t level, LockedRect& locked, std::uint32_t flags) = 0;
    virtual HResult unlock_rect(std::uint32_t level) = 0;
    // The level as a surface to draw into (render-target textures only).
    virtual std::shared_ptr<Surface> get_surface_level(std::uint32_t level) = 0;
};

// Faces 0 to 5: +X, -X, +Y, -Y, +Z, -Z.
class CubeTexture : public BaseTexture {
public:
    virtual std::shared_ptr<Surface> get_cube_map_surface(int face, std::uint32_t level) = 0;
};

class VertexBuffer : public Resource {
public:
    // The whole buffer; offset and size as Direct3D takes them (0, 0).
    virtual HResult lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) = 0;
    // Must follow each successful lock before the buffer is drawn from; the data pointer is dead
    // afterwards.
    virtual HResult unlock() = 0;
};

class IndexBuffer : public Resource {
public:
    virtual HResult lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) = 0;
    virtual HResult unlock() = 0;
};

class Device {
public:
    virtual ~Device() = default;

    // Tells which step a lost device is at: device_lost means wait, device_not_reset means release
    // the default-pool objects and call reset.
    virtual HResult test_cooperative_level() = 0;
    // Fails while default-pool objects still live.
    virtual HResult reset(PresentParameters& present) = 0;
    // Draw calls belong between begin_scene and end_scene, and present comes after end_scene.
    virtual HResult begin_scene() = 0;
    virtual HResult end_scene() = 0;
    virtual HResult present() = 0;
    virtual std::uint32_t get_available_texture_mem() = 0;

    // The result holds a reference. A back buffer saved for later restoring must be dropped before
    // reset, or the reset fails.
    virtual std::shared_ptr<Surface> get_render_target(int index) = 0;
    virtual std::shared_ptr<Surface> get_depth_stencil_surface() = 0;
    // In Direct3D a new target at index 0 sets the viewport to its full size, so a smaller
    // viewport must be set afterwards.
    virtual HResult set_render_target(int index, const std::shared_ptr<Surface>& surface) = 0;
    // Null takes the depth buffer off. A depth surface has to be at least as large as the target
    // it is used with.
    virtual HResult set_depth_stencil_surface(const std::shared_ptr<Surface>& surface) = 0;
    virtual std::shared_ptr<Surface> create_render_target(std::uint32_t width, std::uint32_t height, Format format,
                                                          std::int32_t multi_sample, std::uint32_t quality,
                                                          bool lockable) = 0;

    // The colour is packed as alpha, red, green, blue from the top byte down, unlike the float
    // ColorValue: 0xFFFF0000 is opaque red.
    virtual HResult clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual HResult set_viewport(const Viewport& viewport) = 0;
    virtual HResult set_transform(TransformState state, const Matrix& matrix) = 0;
    // States hold until changed, and a reset puts back the defaults, so the caller must set its
    // own again after one.
    virtual HResult set_render_state(RenderState state, std::uint32_t value) = 0;
    virtual HResult set_sampler_state(std::uint32_t sampler, SamplerState state, std::uint32_t value) = 0;
    virtual HResult set_texture_stage_state(std::uint32_t stage, TextureStageState state,
                                            std::uint32_t value) = 0;
    virtual HResult set_texture(std::uint32_t stage, const std::shared_ptr<BaseTexture>& texture) = 0;
    virtual HResult set_material(const Material& material) = 0;
    // Storing a light does not switch it on; light_enable does that for the same index.
    virtual HResult set_light(std::uint32_t index, const Light& light) = 0;
    virtual HResult light_enable(std::uint32_t index, bool enable) = 0;

    virtual HResult set_fvf(std::uint32_t fvf) = 0;
    // Offset and stride are in bytes, and the stride has to agree with the vertex layout given to
    // set_fvf.
    virtual HResult set_stream_source(std::uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                      std::uint32_t offset, std::uint32_t stride) = 0;
    virtual HResult set_indices(const std::shared_ptr<IndexBuffer>& buffer) = 0;
    // Starts at a vertex but counts primitives: 12 triangles of a list read 36 vertices.
    virtual HResult draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t count) = 0;
    // base_vertex is added to each index, so index 3 with base 100 fetches vertex 103. min_index
    // and vertex_count bound the vertices used, before that addition.
    virtual HResult draw_indexed_primitive(PrimitiveType type, std::int32_t base_vertex, std::uint32_t min_index,
                                           std::uint32_t vertex_count, std::uint32_t start_index,
                                           std::uint32_t primitive_count) = 0;
    // Reads the vertices from the caller's memory. Direct3D clears stream 0 afterwards, so
    // set_stream_source is due again before the next draw from a buffer.
    virtual HResult draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                                      std::uint32_t stride) = 0;

    // Null when the device cannot make it (a size of 0, an unsupported format).
    virtual std::shared_ptr<VertexBuffer> create_vertex_buffer(std::uint32_t length, std::uint32_t usage,
                                                               std::uint32_t fvf, Pool pool) = 0;
    // The length is in bytes, not indices: 36 indices of 16 bits need 72.
    virtual std::shared_ptr<IndexBuffer> create_index_buffer(std::uint32_t length, std::uint32_t usage,
                                                             Format format, Pool pool) = 0;
    // levels 0: the whole chain down to 1 x 1.
    virtual std::shared_ptr<Texture> create_texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                    std::uint32_t usage, Format format, Pool pool) = 0;
    virtual std::shared_ptr<CubeTexture> create_cube_texture(std::uint32_t edge, std::uint32_t levels,
                                                             std::uint32_t usage, Format format, Pool pool) = 0;
    // Every level below source_level rebuilt from it by a 2 x 2 box filter.
    virtual HResult filter_texture(const std::shared_ptr<BaseTexture>& texture, std::uint32_t source_level) = 0;

    // Test hook: the device is lost now, not reset until reset().
    virtual void lose_device() = 0;
};

class Runtime {
public:
    virtual ~Runtime() = default;

    virtual int get_adapter_count() = 0;
    virtual HResult get_device_caps(int adapter, Caps& caps) = 0;
    virtual HResult get_adapter_description(int adapter, std::string& description) = 0;
    virtual HResult get_adapter_display_mode(int adapter, DisplayMode& mode) = 0;
    // Bounds the index for enum_adapter_modes, which runs from 0 to this count less one for the
    // same adapter and format.
    virtual int get_adapter_mode_count(int adapter, Format format) = 0;
    virtual HResult enum_adapter_modes(int adapter, Format format, int index, DisplayMode& mode) = 0;
    virtual HResult check_device_type(int adapter, Format display, Format back_buffer, bool windowed) = 0;
    virtual HResult check_device_format(int adapter, Format display, std::uint32_t usage, ResourceType type,
                                        Format format) = 0;
    // A depth format may be supported by itself and still not go with a given target format, so
    // the pair is asked about as well.
    virtual HResult check_depth_stencil_match(int adapter, Format display, Format render_target, Format depth) = 0;
    virtual HResult check_device_multi_sample_type(int adapter, Format format, bool windowed,
                                                   std::int32_t samples) = 0;
    // The parameters may come back changed, as with Device::reset.
    virtual std::unique_ptr<Device> create_device(int adapter, WindowHandle window, std::uint32_t flags,
                                                  PresentParameters& present) = 0;
};

// The loaded runtime library: what the device layer asks before it has a
// runtime object.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    // The library exports the runtime's entry point.
    virtual bool has_entry_point() = 0;
    // Null when no runtime object can be made.
    virtual std::unique_ptr<Runtime> create(int sdk_version) = 0;
};

} // namespace norv::platform::d3d9
