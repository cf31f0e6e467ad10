// The device's life: creation, resets and loss, scenes and presents, render
// targets, the viewport and clears.

#include "d3d9/gl_device.h"

#include <algorithm>
#include <cstring>

#include "d3d9/gl_values.h"
#include "window_rec.h"

namespace norv::platform::d3d9 {
namespace {

constexpr std::uint32_t texture_memory = 256u * 1024 * 1024;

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
