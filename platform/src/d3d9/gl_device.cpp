#include "d3d9/gl_device.h"

#include <algorithm>
#include <cstring>

#include "window_rec.h"

namespace norv::platform::d3d9 {
namespace {

constexpr std::uint32_t texture_memory = 256u * 1024 * 1024;

void enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void colour_floats(std::uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xff) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xff) / 255.0f;
    out[2] = static_cast<float>(argb & 0xff) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

GLenum gl_compare(std::uint32_t compare)
{
    switch (compare) {
    case compare_never:
        return GL_NEVER;
    case compare_less:
        return GL_LESS;
    case compare_equal:
        return GL_EQUAL;
    case compare_less_equal:
        return GL_LEQUAL;
    case compare_greater:
        return GL_GREATER;
    case compare_not_equal:
        return GL_NOTEQUAL;
    case compare_greater_equal:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum gl_blend(std::uint32_t blend)
{
    switch (blend) {
    case blend_zero:
        return GL_ZERO;
    case blend_src_alpha:
        return GL_SRC_ALPHA;
    case blend_inv_src_alpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// A stage argument as a combiner source; CURRENT at stage 0 is the diffuse
// colour.
GLenum gl_source(std::uint32_t argument, int stage)
{
    switch (argument & 0xf) {
    case ta_current:
        return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    case ta_texture:
        return GL_TEXTURE;
    case ta_tfactor:
    case ta_constant:
        return GL_CONSTANT;
    default:
        return GL_PRIMARY_COLOR;
    }
}

// One combiner (colour or alpha) of a texture unit from a stage's operation.
struct Combiner {
    GLenum combine;
    GLenum sources[3];
    GLenum operands[3];
};

void set_combiner(const Combiner& combiner, bool alpha)
{
    static const GLenum source_names[2][3] = {{GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB},
                                              {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA}};
    static const GLenum operand_names[2][3] = {{GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB},
                                               {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA}};
    const int row = alpha ? 1 : 0;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, static_cast<GLint>(combiner.combine));
    for (int i = 0; i < 3; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, source_names[row][i], static_cast<GLint>(combiner.sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, operand_names[row][i], static_cast<GLint>(combiner.operands[i]));
    }
}

Combiner make_combiner(std::uint32_t op, std::uint32_t arg0, std::uint32_t arg1, std::uint32_t arg2, int stage,
                       bool alpha)
{
    const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    Combiner combiner{GL_MODULATE,
                      {gl_source(arg1, stage), gl_source(arg2, stage), gl_source(arg0, stage)},
                      {operand, operand, operand}};
    switch (op) {
    case top_disable:
        // Alpha left alone: what the stage before made.
        combiner.combine = GL_REPLACE;
        combiner.sources[0] = gl_source(ta_current, stage);
        break;
    case top_select_arg1:
        combiner.combine = GL_REPLACE;
        break;
    case 3: // select argument 2
        combiner.combine = GL_REPLACE;
        combiner.sources[0] = combiner.sources[1];
        break;
    case 7: // add
        combiner.combine = GL_ADD;
        break;
    case top_lerp:
        // arg0 * arg1 + (1 - arg0) * arg2
        combiner.combine = GL_INTERPOLATE;
        break;
    default:
        break;
    }
    return combiner;
}

bool uses(const std::array<std::uint32_t, 33>& stage, std::uint32_t argument)
{
    const std::uint32_t arguments[] = {stage[tss_color_arg0], stage[tss_color_arg1], stage[tss_color_arg2],
                                       stage[tss_alpha_arg1], stage[tss_alpha_arg2]};
    return std::any_of(std::begin(arguments), std::end(arguments),
                       [argument](std::uint32_t a) { return (a & 0xf) == argument; });
}

GLint min_filter(std::uint32_t min, std::uint32_t mip, bool mipmapped)
{
    const bool linear = min == filter_linear;
    if (!mipmapped || mip == filter_none)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == filter_linear)
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

} // namespace

std::unique_ptr<GlDevice> GlDevice::create(WindowHandle window, PresentParameters& present,
                                           std::uint32_t max_texture_size, bool headless)
{
    auto shared = std::make_shared<GlShared>();
    if (window != nullptr && !headless && sdl_has_display())
        shared->context = GlContext::open_window(window->sdl);
    if (shared->context == nullptr)
        shared->context = GlContext::open_surfaceless();
    if (shared->context == nullptr)
        return nullptr;
    std::unique_ptr<GlDevice> device(new GlDevice);
    device->shared_ = shared;
    device->window_ = window;
    device->headless_ = headless;
    if (window != nullptr)
        device->pacer_.set_rate(get_refresh_rate(window));
    device->max_texture_size_ = max_texture_size;
    std::uint32_t width = present.back_buffer_width;
    std::uint32_t height = present.back_buffer_height;
    if (width == 0 || height == 0)
        device->client_size(width, height);
    // Drawn into a framebuffer of our own even with a window, so that rows
    // lie top first as in Direct3D; presenting copies it to the window.
    device->back_buffer_ = std::make_shared<GlTargetSurface>(shared, width, height, true, pool_managed);
    device->depth_surface_ = std::make_shared<GlSurface>(*device->back_buffer_);
    device->white_ = std::make_unique<GlTexture>(shared, 1, 1, 1, 0, format_a8r8g8b8, pool_managed);
    LockedRect white;
    device->white_->lock_rect(0, white, 0);
    std::memset(white.bits, 0xff, 4);
    device->white_->unlock_rect(0);
    device->set_defaults();
    return device;
}

GlDevice::~GlDevice()
{
    shared_->context->make_current();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::client_size(std::uint32_t& width, std::uint32_t& height) const
{
    int w = 0;
    int h = 0;
    if (!shared_->context->drawable_size(w, h) && window_ != nullptr) {
        const Rect client = get_client_rect(window_);
        w = client.width();
        h = client.height();
    }
    width = static_cast<std::uint32_t>(std::max(w, 1));
    height = static_cast<std::uint32_t>(std::max(h, 1));
}

void GlDevice::set_defaults()
{
    depth_at_far_ = false;
    textures_ = {};
    stream_.reset();
    indices_.reset();
    render_target_ = back_buffer_;
    depth_stencil_ = depth_surface_;
    glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
    viewport_ = {0, 0, render_target_->width, render_target_->height, 0, 1};
    apply_viewport();

    const std::pair<RenderState, std::uint32_t> defaults[] = {
        {rs_z_enable, 1},
        {rs_z_write_enable, 1},
        {rs_alpha_test_enable, 0},
        {rs_src_blend, blend_one},
        {rs_dest_blend, blend_zero},
        {rs_cull_mode, cull_ccw},
        {rs_z_func, compare_less_equal},
        {rs_alpha_ref, 0},
        {rs_alpha_func, compare_always},
        {rs_dither_enable, 0},
        {rs_alpha_blend_enable, 0},
        {rs_specular_enable, 0},
        {rs_stencil_enable, 0},
        {rs_texture_factor, 0xffffffffu},
        {rs_lighting, 1},
        {rs_ambient, 0},
        {rs_normalize_normals, 0},
        {rs_point_sprite_enable, 0},
    };
    for (const auto& [state, value] : defaults)
        set_render_state(state, value);
    for (int stage = 0; stage < stages; ++stage) {
        sampler_states_[stage] = {};
        sampler_states_[stage][ss_address_u] = address_wrap;
        sampler_states_[stage][ss_address_v] = address_wrap;
        sampler_states_[stage][ss_address_w] = address_wrap;
        sampler_states_[stage][ss_mag_filter] = filter_point;
        sampler_states_[stage][ss_min_filter] = filter_point;
        sampler_states_[stage][ss_mip_filter] = filter_none;
        auto& state = stage_states_[stage];
        state = {};
        state[tss_color_op] = stage == 0 ? top_modulate : top_disable;
        state[tss_alpha_op] = stage == 0 ? top_select_arg1 : top_disable;
        state[tss_color_arg1] = ta_texture;
        state[tss_color_arg2] = ta_current;
        state[tss_alpha_arg1] = ta_texture;
        state[tss_alpha_arg2] = ta_current;
        state[tss_color_arg0] = ta_current;
        state[tss_tex_coord_index] = static_cast<std::uint32_t>(stage);
        texture_matrices_[stage] = Matrix::identity();
    }
    world_ = view_ = projection_ = Matrix::identity();
    lights_ = {};
    for (std::uint32_t i = 0; i < lights_.size(); ++i)
        light_enable(i, false);
    set_material({{1, 1, 1, 1}, {}, {}, {}, 0});
    fvf_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
}

HResult GlDevice::test_cooperative_level()
{
    switch (lost_) {
    case Lost::lost:
        lost_ = Lost::not_reset;
        return device_lost;
    case Lost::not_reset:
        return device_not_reset;
    default:
        return ok;
    }
}

HResult GlDevice::reset(PresentParameters& present)
{
    shared_->context->make_current();
    // What the device itself holds does not keep a reset from happening.
    textures_ = {};
    stream_.reset();
    indices_.reset();
    render_target_ = back_buffer_;
    depth_stencil_ = depth_surface_;
    if (shared_->default_pool_objects > 0)
        return invalid_call;
    std::uint32_t width = present.back_buffer_width;
    std::uint32_t height = present.back_buffer_height;
    if (width == 0 || height == 0)
        client_size(width, height);
    back_buffer_->resize(width, height);
    depth_surface_->width = width;
    depth_surface_->height = height;
    lost_ = Lost::no;
    in_scene_ = false;
    set_defaults();
    return ok;
}

HResult GlDevice::begin_scene()
{
    if (in_scene_)
        return invalid_call;
    in_scene_ = true;
    return ok;
}

HResult GlDevice::end_scene()
{
    if (!in_scene_)
        return invalid_call;
    in_scene_ = false;
    return ok;
}

HResult GlDevice::present()
{
    if (lost_ != Lost::no)
        return device_lost;
    if (shared_->context->has_window()) {
        // The window's rows lie bottom first.
        const auto w = static_cast<GLint>(back_buffer_->width);
        const auto h = static_cast<GLint>(back_buffer_->height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shared_->context->swap();
        glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
    } else {
        glFlush();
    }
    keep_to_refresh();
    return ok;
}

void GlDevice::keep_to_refresh()
{
    if (headless_ || window_ == nullptr || !are_presents_paced(window_) || shared_->context->waits_for_retrace())
        return;
    pacer_.wait();
}

std::uint32_t GlDevice::get_available_texture_mem()
{
    return texture_memory;
}

std::shared_ptr<Surface> GlDevice::get_render_target(int index)
{
    return index == 0 ? render_target_ : nullptr;
}

std::shared_ptr<Surface> GlDevice::get_depth_stencil_surface()
{
    return depth_surface_;
}

HResult GlDevice::set_render_target(int index, const std::shared_ptr<Surface>& surface)
{
    auto target = std::dynamic_pointer_cast<GlSurface>(surface);
    if (index != 0 || target == nullptr)
        return invalid_call;
    render_target_ = target;
    depth_at_far_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    viewport_ = {0, 0, target->width, target->height, 0, 1};
    apply_viewport();
    return ok;
}

HResult GlDevice::set_depth_stencil_surface(const std::shared_ptr<Surface>& surface)
{
    depth_stencil_ = surface;
    return ok;
}

std::shared_ptr<Surface> GlDevice::create_render_target(std::uint32_t width, std::uint32_t height, Format format,
                                                        std::int32_t, std::uint32_t, bool)
{
    if (width == 0 || height == 0 || (format != format_x8r8g8b8 && format != format_a8r8g8b8))
        return nullptr;
    return std::make_shared<GlTargetSurface>(shared_, width, height, false, pool_default);
}

void GlDevice::apply_viewport()
{
    // Targets lie top first, so the rows count from the top in OpenGL too.
    const auto y = static_cast<GLint>(viewport_.y);
    glViewport(static_cast<GLint>(viewport_.x), y, static_cast<GLsizei>(viewport_.width),
               static_cast<GLsizei>(viewport_.height));
    glScissor(static_cast<GLint>(viewport_.x), y, static_cast<GLsizei>(viewport_.width),
              static_cast<GLsizei>(viewport_.height));
    glDepthRange(viewport_.min_z, viewport_.max_z);
}

HResult GlDevice::clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t)
{
    // Only the viewport, and whatever the write masks say.
    glEnable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & clear_target) {
        float rgba[4];
        colour_floats(color, rgba);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & clear_zbuffer) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
        // Only a clear of the whole target leaves nothing but that value.
        depth_at_far_ = z >= 1 && viewport_.x == 0 && viewport_.y == 0 &&
                        viewport_.width == render_target_->width && viewport_.height == render_target_->height;
    }
    glClear(mask);
    glDepthMask(render_states_[rs_z_write_enable] ? GL_TRUE : GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    return ok;
}

HResult GlDevice::set_viewport(const Viewport& viewport)
{
    if (viewport.x + viewport.width > render_target_->width || viewport.y + viewport.height > render_target_->height)
        return invalid_call;
    viewport_ = viewport;
    apply_viewport();
    return ok;
}

HResult GlDevice::set_transform(TransformState state, const Matrix& matrix)
{
    if (state == transform_world) {
        world_ = matrix;
    } else if (state == transform_view) {
        view_ = matrix;
        lights_dirty_ = true;
    } else if (state == transform_projection) {
        projection_ = matrix;
    } else if (state >= transform_texture0 && state < transform_texture0 + stages) {
        texture_matrices_[static_cast<std::size_t>(state - transform_texture0)] = matrix;
    } else {
        return invalid_call;
    }
    return ok;
}

HResult GlDevice::set_render_state(RenderState state, std::uint32_t value)
{
    if (static_cast<std::size_t>(state) >= render_states_.size())
        return invalid_call;
    render_states_[static_cast<std::size_t>(state)] = value;
    switch (state) {
    case rs_z_write_enable:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case rs_alpha_test_enable:
        enable(GL_ALPHA_TEST, value != 0);
        break;
    case rs_src_blend:
    case rs_dest_blend:
        apply_blend();
        break;
    case rs_z_func:
        glDepthFunc(gl_compare(value));
        break;
    case rs_alpha_ref:
    case rs_alpha_func:
        apply_alpha_test();
        break;
    case rs_dither_enable:
        enable(GL_DITHER, value != 0);
        break;
    case rs_alpha_blend_enable:
        enable(GL_BLEND, value != 0);
        break;
    case rs_stencil_enable:
        enable(GL_STENCIL_TEST, value != 0);
        break;
    case rs_ambient: {
        float rgba[4];
        colour_floats(value, rgba);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
        break;
    }
    case rs_normalize_normals:
        enable(GL_NORMALIZE, value != 0);
        break;
    default:
        // Read at the next draw.
        break;
    }
    return ok;
}

void GlDevice::apply_blend()
{
    glBlendFunc(gl_blend(render_states_[rs_src_blend]), gl_blend(render_states_[rs_dest_blend]));
}

void GlDevice::apply_alpha_test()
{
    // Direct3D compares 8-bit values exactly. Mesa turns the reference into
    // an 8-bit value too, so a bound between two steps would round onto one:
    // every comparison is made strict against a whole step instead.
    const int ref = static_cast<int>(render_states_[rs_alpha_ref] & 0xff);
    auto step = [](int value) { return static_cast<float>(value) / 255.0f; };
    switch (render_states_[rs_alpha_func]) {
    case compare_never:
        glAlphaFunc(GL_NEVER, 0);
        break;
    case compare_less:
        glAlphaFunc(GL_LESS, step(ref));
        break;
    case compare_less_equal:
        glAlphaFunc(ref == 255 ? GL_ALWAYS : GL_LESS, step(ref + 1));
        break;
    case compare_equal:
        if (ref == 255)
            glAlphaFunc(GL_GREATER, step(254));
        else if (ref == 0)
            glAlphaFunc(GL_LESS, step(1));
        else
            glAlphaFunc(GL_EQUAL, step(ref));
        break;
    case compare_greater:
        glAlphaFunc(GL_GREATER, step(ref));
        break;
    case compare_not_equal:
        glAlphaFunc(GL_NOTEQUAL, step(ref));
        break;
    case compare_greater_equal:
        glAlphaFunc(ref == 0 ? GL_ALWAYS : GL_GREATER, step(ref - 1));
        break;
    default:
        glAlphaFunc(GL_ALWAYS, 0);
        break;
    }
}

HResult GlDevice::set_sampler_state(std::uint32_t sampler, SamplerState state, std::uint32_t value)
{
    if (sampler >= stages || static_cast<std::size_t>(state) >= sampler_states_[0].size())
        return invalid_call;
    sampler_states_[sampler][static_cast<std::size_t>(state)] = value;
    return ok;
}

HResult GlDevice::set_texture_stage_state(std::uint32_t stage, TextureStageState state, std::uint32_t value)
{
    if (stage >= stages || static_cast<std::size_t>(state) >= stage_states_[0].size())
        return invalid_call;
    stage_states_[stage][static_cast<std::size_t>(state)] = value;
    return ok;
}

HResult GlDevice::set_texture(std::uint32_t stage, const std::shared_ptr<BaseTexture>& texture)
{
    if (stage >= stages)
        return invalid_call;
    textures_[stage] = texture;
    return ok;
}

HResult GlDevice::set_material(const Material& material)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
    return ok;
}

HResult GlDevice::set_light(std::uint32_t index, const Light& light)
{
    if (index >= lights_.size())
        return invalid_call;
    lights_[index] = light;
    lights_dirty_ = true;
    return ok;
}

HResult GlDevice::light_enable(std::uint32_t index, bool on)
{
    if (index >= lights_.size())
        return invalid_call;
    light_enabled_[index] = on;
    enable(GL_LIGHT0 + index, on);
    lights_dirty_ = true;
    return ok;
}

HResult GlDevice::set_fvf(std::uint32_t fvf)
{
    fvf_ = fvf;
    return ok;
}

HResult GlDevice::set_stream_source(std::uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                    std::uint32_t offset, std::uint32_t stride)
{
    // Only stream 0 feeds the fixed-function vertex formats.
    if (stream != 0)
        return stream < 16 ? ok : invalid_call;
    stream_ = std::dynamic_pointer_cast<GlVertexBuffer>(buffer);
    stream_offset_ = offset;
    stream_stride_ = stride;
    return ok;
}

HResult GlDevice::set_indices(const std::shared_ptr<IndexBuffer>& buffer)
{
    indices_ = std::dynamic_pointer_cast<GlIndexBuffer>(buffer);
    return ok;
}

void GlDevice::apply_matrices()
{
    // Direct3D clips depth to 0..w and centres pixels on integer
    // coordinates: remap z to OpenGL's -w..w, move by half a pixel, and turn
    // upside down, as every target keeps its rows top first. Drawn that way,
    // OpenGL also breaks ties on edges through pixel centres as Direct3D
    // does: the top and left rows of a shape are in, the bottom and right out.
    const float w = static_cast<float>(std::max<std::uint32_t>(viewport_.width, 1));
    const float h = static_cast<float>(std::max<std::uint32_t>(viewport_.height, 1));
    const float correction[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1 / w, 1 / h, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(correction);
    glMultMatrixf(projection_.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view_.m);
    glMultMatrixf(world_.m);
}

void GlDevice::apply_lights()
{
    if (!lights_dirty_)
        return;
    lights_dirty_ = false;
    // OpenGL takes positions through the modelview matrix; Direct3D's are
    // in world space.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(view_.m);
    for (std::uint32_t i = 0; i < lights_.size(); ++i) {
        if (!light_enabled_[i])
            continue;
        const Light& light = lights_[i];
        const GLenum name = GL_LIGHT0 + i;
        glLightfv(name, GL_DIFFUSE, &light.diffuse.r);
        glLightfv(name, GL_SPECULAR, &light.specular.r);
        glLightfv(name, GL_AMBIENT, &light.ambient.r);
        if (light.type == light_directional) {
            // Towards the light, where Direct3D gives where it travels.
            const float position[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
            glLightfv(name, GL_POSITION, position);
            glLightf(name, GL_CONSTANT_ATTENUATION, 1);
            glLightf(name, GL_LINEAR_ATTENUATION, 0);
            glLightf(name, GL_QUADRATIC_ATTENUATION, 0);
        } else {
            const float position[4] = {light.position.x, light.position.y, light.position.z, 1};
            glLightfv(name, GL_POSITION, position);
            const bool none = light.attenuation0 == 0 && light.attenuation1 == 0 && light.attenuation2 == 0;
            glLightf(name, GL_CONSTANT_ATTENUATION, none ? 1 : light.attenuation0);
            glLightf(name, GL_LINEAR_ATTENUATION, light.attenuation1);
            glLightf(name, GL_QUADRATIC_ATTENUATION, light.attenuation2);
        }
        glLightf(name, GL_SPOT_CUTOFF, 180);
    }
    glPopMatrix();
}

GlTextureObject* GlDevice::stage_texture(int stage)
{
    BaseTexture* texture = textures_[static_cast<std::size_t>(stage)].get();
    if (auto* plain = dynamic_cast<GlTexture*>(texture))
        return plain;
    if (auto* cube = dynamic_cast<GlCubeTexture*>(texture))
        return cube;
    return white_.get();
}

void GlDevice::apply_sampler(int stage, GlTextureObject& texture)
{
    const auto& state = sampler_states_[static_cast<std::size_t>(stage)];
    auto address = [](std::uint32_t value) { return value == address_wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
    const std::uint32_t wanted[4] = {
        static_cast<std::uint32_t>(address(state[ss_address_u])),
        static_cast<std::uint32_t>(address(state[ss_address_v])),
        static_cast<std::uint32_t>(state[ss_mag_filter] == filter_linear ? GL_LINEAR : GL_NEAREST),
        static_cast<std::uint32_t>(min_filter(state[ss_min_filter], state[ss_mip_filter], texture.levels() > 1)),
    };
    const GLenum names[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER};
    for (int i = 0; i < 4; ++i) {
        if (texture.applied_sampler[i] == wanted[i])
            continue;
        texture.applied_sampler[i] = wanted[i];
        glTexParameteri(texture.target(), names[i], static_cast<GLint>(wanted[i]));
        if (i == 1 && texture.target() == GL_TEXTURE_CUBE_MAP)
            glTexParameteri(texture.target(), GL_TEXTURE_WRAP_R, static_cast<GLint>(address(state[ss_address_w])));
    }
}

bool GlDevice::is_identity(const std::array<std::uint32_t, 33>& state, const GlTextureObject& texture) const
{
    auto white = [&](std::uint32_t argument) {
        switch (argument) {
        case ta_texture:
            return texture.all_white;
        case ta_tfactor:
            return render_states_[rs_texture_factor] == 0xffffffffu;
        case ta_constant:
            return state[tss_constant] == 0xffffffffu;
        default:
            return false;
        }
    };
    auto keeps = [&](std::uint32_t op, std::uint32_t first, std::uint32_t second) {
        return op == top_modulate && ((first == ta_current && white(second)) || (second == ta_current && white(first)));
    };
    return keeps(state[tss_color_op], state[tss_color_arg1], state[tss_color_arg2]) &&
           keeps(state[tss_alpha_op], state[tss_alpha_arg1], state[tss_alpha_arg2]);
}

int GlDevice::apply_stages(bool has_texture_coordinates, const std::uint8_t* coordinates, std::uint32_t stride,
                           bool point_sprites)
{
    int units = 0;
    for (int stage = 0; stage < stages; ++stage) {
        const auto& state = stage_states_[static_cast<std::size_t>(stage)];
        if (state[tss_color_op] == top_disable)
            break;
        // A stage without a texture of its own still combines: OpenGL only
        // runs the environment of an enabled unit with a complete texture.
        GlTextureObject* texture = stage_texture(stage);
        // A stage that multiplies by white changes nothing and costs a unit.
        if (is_identity(state, *texture))
            continue;
        const int unit = units++;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(texture->target() == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
        glEnable(texture->target());
        glBindTexture(texture->target(), texture->name());
        apply_sampler(stage, *texture);

        glMatrixMode(GL_TEXTURE);
        if (state[tss_texture_transform_flags] != ttff_disable)
            glLoadMatrixf(texture_matrices_[static_cast<std::size_t>(stage)].m);
        else
            glLoadIdentity();

        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        set_combiner(make_combiner(state[tss_color_op], state[tss_color_arg0], state[tss_color_arg1],
                                   state[tss_color_arg2], unit, false),
                     false);
        set_combiner(make_combiner(state[tss_alpha_op], ta_current, state[tss_alpha_arg1], state[tss_alpha_arg2],
                                   unit, true),
                     true);
        float constant[4] = {0, 0, 0, 0};
        if (uses(state, ta_tfactor))
            colour_floats(render_states_[rs_texture_factor], constant);
        else if (uses(state, ta_constant))
            colour_floats(state[tss_constant], constant);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, point_sprites ? GL_TRUE : GL_FALSE);

        // Every vertex format here has one coordinate set, whatever index a
        // stage names.
        if (has_texture_coordinates) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), coordinates);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    for (int unit = units; unit < units_in_use_; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    units_in_use_ = units;
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
    return units;
}

void GlDevice::prepare_draw(std::uint32_t fvf, const std::uint8_t* base, std::uint32_t stride, bool points)
{
    apply_matrices();
    const std::uint32_t cull = render_states_[rs_cull_mode];
    enable(GL_CULL_FACE, cull != cull_none);
    if (cull != cull_none) {
        // Direct3D's winding is on a screen whose y runs down; OpenGL sees
        // it upside down, with the other winding.
        glCullFace(GL_BACK);
        glFrontFace(cull == cull_ccw ? GL_CCW : GL_CW);
    }

    // While the depth buffer holds only the far value, a draw that writes
    // no depth and passes whatever is not beyond it is not tested at all:
    // the same picture, without reading the depth of every fragment.
    const bool depth = render_states_[rs_z_enable] != 0;
    const bool writes_depth = depth && render_states_[rs_z_write_enable] != 0;
    const std::uint32_t compare = render_states_[rs_z_func];
    const bool always_passes = compare == compare_less_equal || compare == compare_always;
    enable(GL_DEPTH_TEST, depth && !(depth_at_far_ && !writes_depth && always_passes));
    if (writes_depth)
        depth_at_far_ = false;

    const bool has_normal = (fvf & fvf_normal) != 0;
    const bool has_colour = (fvf & fvf_diffuse) != 0;
    const bool lighting = render_states_[rs_lighting] != 0;
    enable(GL_LIGHTING, lighting);
    if (lighting) {
        apply_lights();
        enable(GL_COLOR_MATERIAL, has_colour);
        if (has_colour)
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    if (!has_colour)
        glColor4f(1, 1, 1, 1);

    std::uint32_t offset = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), base);
    offset += 12;
    if (has_normal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), base + offset);
        offset += 12;
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // Lit without normals, as Direct3D lights them: ambient and emissive.
        glNormal3f(0, 0, 0);
    }
    if (fvf & fvf_psize)
        offset += 4;
    if (has_colour) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), base + offset);
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // Mesa replaces the coordinates of every primitive while point sprites
    // are on, so they are on for point draws only.
    const bool point_sprites = points && render_states_[rs_point_sprite_enable] != 0;
    enable(GL_POINT_SPRITE, point_sprites);
    apply_stages((fvf & fvf_tex1) != 0, base + offset, stride, point_sprites);
}

HResult GlDevice::draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t count)
{
    if (stream_ == nullptr || stream_stride_ == 0)
        return invalid_call;
    const bool points = type == primitive_point_list;
    const std::uint64_t vertices = points ? count : std::uint64_t{count} * 3;
    const std::uint64_t end = stream_offset_ + (start_vertex + vertices) * std::uint64_t{stream_stride_};
    if (end > stream_->bytes().size())
        return invalid_call;
    if (vertices == 0)
        return ok;
    if (points && (fvf_ & fvf_psize)) {
        // One size for the whole draw: fixed function has no size per point.
        float size = 1;
        std::memcpy(&size, stream_->bytes().data() + stream_offset_ + start_vertex * stream_stride_ + 12, 4);
        glPointSize(std::max(size, 1.0f));
    }
    glBindBuffer(GL_ARRAY_BUFFER, stream_->name());
    prepare_draw(fvf_, reinterpret_cast<const std::uint8_t*>(std::uintptr_t{stream_offset_}), stream_stride_,
                 points);
    glDrawArrays(points ? GL_POINTS : GL_TRIANGLES, static_cast<GLint>(start_vertex),
                 static_cast<GLsizei>(vertices));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return ok;
}

HResult GlDevice::draw_indexed_primitive(PrimitiveType type, std::int32_t base_vertex, std::uint32_t min_index,
                                         std::uint32_t vertex_count, std::uint32_t start_index,
                                         std::uint32_t primitive_count)
{
    if (stream_ == nullptr || indices_ == nullptr || type != primitive_triangle_list || base_vertex < 0 ||
        stream_stride_ == 0)
        return invalid_call;
    const std::uint64_t index_end = (std::uint64_t{start_index} + std::uint64_t{primitive_count} * 3) *
                                    indices_->index_size();
    const std::uint64_t vertex_end =
        stream_offset_ + (std::uint64_t(base_vertex) + min_index + vertex_count) * stream_stride_;
    if (index_end > indices_->bytes().size() || vertex_end > stream_->bytes().size())
        return invalid_call;
    if (primitive_count == 0 || vertex_count == 0)
        return ok;
    glBindBuffer(GL_ARRAY_BUFFER, stream_->name());
    prepare_draw(fvf_,
                 reinterpret_cast<const std::uint8_t*>(
                     std::uintptr_t{stream_offset_ + static_cast<std::uint32_t>(base_vertex) * stream_stride_}),
                 stream_stride_, false);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->name());
    glDrawRangeElements(GL_TRIANGLES, min_index, min_index + vertex_count - 1,
                        static_cast<GLsizei>(primitive_count * 3), indices_->type(),
                        reinterpret_cast<const void*>(std::uintptr_t{start_index} * indices_->index_size()));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return ok;
}

HResult GlDevice::draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                                    std::uint32_t stride)
{
    if (vertices == nullptr || stride == 0)
        return invalid_call;
    const bool points = type == primitive_point_list;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    prepare_draw(fvf_, static_cast<const std::uint8_t*>(vertices), stride, points);
    glDrawArrays(points ? GL_POINTS : GL_TRIANGLES, 0,
                 static_cast<GLsizei>(points ? primitive_count : primitive_count * 3));
    // As Direct3D does after a draw from user memory.
    stream_.reset();
    stream_stride_ = 0;
    return ok;
}

std::shared_ptr<VertexBuffer> GlDevice::create_vertex_buffer(std::uint32_t length, std::uint32_t, std::uint32_t,
                                                             Pool pool)
{
    if (length == 0)
        return nullptr;
    return std::make_shared<GlVertexBuffer>(shared_, length, pool, GL_ARRAY_BUFFER);
}

std::shared_ptr<IndexBuffer> GlDevice::create_index_buffer(std::uint32_t length, std::uint32_t, Format format,
                                                           Pool pool)
{
    if (length == 0 || (format != format_index16 && format != format_index32))
        return nullptr;
    return std::make_shared<GlIndexBuffer>(shared_, length, format, pool);
}

std::shared_ptr<Texture> GlDevice::create_texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                  std::uint32_t usage, Format format, Pool pool)
{
    GlFormat gl;
    if (width == 0 || height == 0 || width > max_texture_size_ || height > max_texture_size_ ||
        !gl_format(format, gl))
        return nullptr;
    const std::uint32_t chain = full_chain_levels(width, height);
    if (levels > chain)
        return nullptr;
    const bool render_target = (usage & usage_render_target) != 0;
    if (render_target && (pool != pool_default || (format != format_x8r8g8b8 && format != format_a8r8g8b8)))
        return nullptr;
    return std::make_shared<GlTexture>(shared_, width, height, levels == 0 ? chain : levels, usage, format, pool);
}

std::shared_ptr<CubeTexture> GlDevice::create_cube_texture(std::uint32_t edge, std::uint32_t levels,
                                                           std::uint32_t usage, Format format, Pool pool)
{
    GlFormat gl;
    if (edge == 0 || edge > max_texture_size_ || !gl_format(format, gl))
        return nullptr;
    const std::uint32_t chain = full_chain_levels(edge, edge);
    if (levels > chain)
        return nullptr;
    const bool automatic = (usage & usage_auto_gen_mipmap) != 0;
    return std::make_shared<GlCubeTexture>(shared_, edge, automatic || levels == 0 ? chain : levels, automatic,
                                           format, pool);
}

HResult GlDevice::filter_texture(const std::shared_ptr<BaseTexture>& texture, std::uint32_t source_level)
{
    if (auto* plain = dynamic_cast<GlTexture*>(texture.get()))
        return plain->filter(source_level);
    if (auto* cube = dynamic_cast<GlCubeTexture*>(texture.get()))
        return cube->filter(source_level);
    return invalid_call;
}

void GlDevice::lose_device()
{
    lost_ = Lost::lost;
}

void GlDevice::read_back_buffer(int& width, int& height, std::vector<std::uint8_t>& pixels)
{
    width = static_cast<int>(back_buffer_->width);
    height = static_cast<int>(back_buffer_->height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, back_buffer_->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
}

} // namespace norv::platform::d3d9
