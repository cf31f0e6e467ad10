// The device's life: creation, resets and loss, scenes and presents, render
// targets, the viewport and clears.

#include "d3d9/gl_device.h"

#include <algorithm>
#include <cstring>

#include "d3d9/gl_values.h"
#include "window_rec.h"

namespace norv::platform::d3d9 {
namespace {

// Carries each clear or draw from its call to the pixels. While the frame holds, submit() only
// gathers records for the back buffer in frame_; flush() asks it for the damaged rectangles, and
// rasterise() replays the records through draw_record() inside each. Records for another target
// are drawn at once. state_ and textures_ are what draw_record() works from, so a replay swaps in
// each record's own and puts the live ones back. Whatever reads the back buffer, or changes a
// texture that waiting records use, has to flush first.
constexpr std::uint32_t texture_memory = 256u * 1024 * 1024;
// Each rectangle is a pass over the frame's records: beyond a dozen the
// passes cost more than the pixels they save.
constexpr std::size_t max_damage_rects = 12;

} // namespace

std::unique_ptr<GlDevice> GlDevice::create(WindowHandle window, PresentParameters& present,
                                           std::uint32_t max_texture_size, bool headless)
{
    auto shared = std::make_shared<GlShared>();
    // A window that gives no context falls through to the surfaceless one, so creation fails here
    // only when both do.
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
    // One zero side replaces both: a request for 640 x 0 does not keep its 640.
    if (width == 0 || height == 0)
        device->client_size(width, height);
    // Drawn into a framebuffer of our own even with a window, so that rows
    // lie top first as in Direct3D; presenting copies it to the window.
    device->back_buffer_ = std::make_shared<GlTargetSurface>(shared, width, height, true, pool_managed);
    device->depth_surface_ = std::make_shared<GlSurface>(*device->back_buffer_);
    device->white_ = std::make_unique<GlTexture>(shared, 1, 1, 1, 0, format_a8r8g8b8, pool_managed);
    LockedRect white;
    device->white_->lock_rect(0, white, 0);
    // One a8r8g8b8 texel is 4 bytes, and 0xff in all of them is opaque white, which changes
    // nothing when a stage multiplies by it.
    std::memset(white.bits, 0xff, 4);
    device->white_->unlock_rect(0);
    // Needs the back buffer and the depth surface in place, as it binds the one as render target
    // and takes the viewport's size from it.
    device->set_defaults();
    GlDevice* raw = device.get();
    // Only the back buffer can lag behind its records; other targets are drawn without waiting.
    // Both callbacks hold a plain pointer to the device, so they must not outlive it.
    shared->before_read = [raw](const GlSurface& surface) {
        if (&surface == raw->back_buffer_.get())
            raw->flush();
    };
    // Records keep the texture, not a copy of its texels, so they have to be drawn before the
    // texels change.
    shared->before_change = [raw](std::uint64_t texture) {
        if (raw->frame_.waits_for(texture))
            raw->flush();
    };
    return device;
}

GlDevice::~GlDevice()
{
    // The flush below issues OpenGL calls, which go to whichever context is current.
    shared_->context->make_current();
    flush();
    // Textures and buffers still held by the program share GlShared and can outlive the device; a
    // callback left in place would then reach a destroyed object.
    shared_->before_read = nullptr;
    shared_->before_change = nullptr;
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
    // At least 1 x 1, so that an empty client area still gives the framebuffer a size.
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
    state_.viewport = {0, 0, render_target_->width, render_target_->height, 0, 1};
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
    // Set through the setter and not straight into state_, so that OpenGL receives the values too.
    for (const auto& [state, value] : defaults)
        set_render_state(state, value);
    for (int stage = 0; stage < stages; ++stage) {
        state_.sampler_states[stage] = {};
        state_.sampler_states[stage][ss_address_u] = address_wrap;
        state_.sampler_states[stage][ss_address_v] = address_wrap;
        state_.sampler_states[stage][ss_address_w] = address_wrap;
        state_.sampler_states[stage][ss_mag_filter] = filter_point;
        state_.sampler_states[stage][ss_min_filter] = filter_point;
        state_.sampler_states[stage][ss_mip_filter] = filter_none;
        auto& state = state_.stage_states[stage];
        state = {};
        // Stage 0 multiplies the texture's colour by the current one, so 0.5 by 0.5 gives 0.25,
        // and takes alpha from the texture alone. The later stages start switched off.
        state[tss_color_op] = stage == 0 ? top_modulate : top_disable;
        state[tss_alpha_op] = stage == 0 ? top_select_arg1 : top_disable;
        state[tss_color_arg1] = ta_texture;
        state[tss_color_arg2] = ta_current;
        state[tss_alpha_arg1] = ta_texture;
        state[tss_alpha_arg2] = ta_current;
        state[tss_color_arg0] = ta_current;
        state[tss_tex_coord_index] = static_cast<std::uint32_t>(stage);
        state_.texture_matrices[stage] = Matrix::identity();
    }
    state_.world = state_.view = state_.projection = Matrix::identity();
    state_.lights = {};
    for (std::uint32_t i = 0; i < state_.lights.size(); ++i)
        light_enable(i, false);
    set_material({{1, 1, 1, 1}, {}, {}, {}, 0});
    state_.fvf = 0;
    // The scissor test is on only inside draw_record(), which sets its own rectangle for each
    // record.
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
}

HResult GlDevice::test_cooperative_level()
{
    // A loss is reported in two steps: the first call answers device_lost and moves on, and later
    // calls answer device_not_reset until reset() succeeds.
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
    // The records let go of their textures, and the resized back buffer
    // holds nothing they drew.
    flush();
    frame_.finish_frame();
    frame_.forget();
    // What the device itself holds does not keep a reset from happening.
    textures_ = {};
    stream_.reset();
    indices_.reset();
    render_target_ = back_buffer_;
    depth_stencil_ = depth_surface_;
    // A default pool object held elsewhere refuses the reset. lost_ and the back buffer's size are
    // still unchanged here, so the caller can release the object and call again.
    if (shared_->default_pool_objects > 0)
        return invalid_call;
    std::uint32_t width = present.back_buffer_width;
    std::uint32_t height = present.back_buffer_height;
    if (width == 0 || height == 0)
        client_size(width, height);
    // Resized in place, so render_target_ and pointers handed out earlier still name the same
    // surface. The defaults come after it because the viewport is taken from the new size.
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
    // Scenes do not nest: a second begin without an end fails and leaves the first one open.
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
    // The waiting records must reach the back buffer before the frame is closed and copied to the
    // window.
    flush();
    frame_.finish_frame();
    ++redraw_counts_.presents;
    // Widened to 64 bits before the multiplication; a present of 800 x 600 adds 480000. The counts
    // also grow for a lost device, whose frame is closed but not shown.
    redraw_counts_.pixels += std::uint64_t{back_buffer_->width} * back_buffer_->height;
    if (redrawn_)
        ++redraw_counts_.redrawn_presents;
    redrawn_ = false;
    if (lost_ != Lost::no)
        return device_lost;
    if (shared_->context->has_window()) {
        // The window's rows lie bottom first.
        const auto w = static_cast<GLint>(back_buffer_->width);
        const auto h = static_cast<GLint>(back_buffer_->height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The destination's rows run from h down to 0: with h = 600, source row 0 lands in window
        // row 599, the top one. Both sides have the same size, so nearest filtering copies pixels
        // unchanged.
        glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shared_->context->swap();
        // Draws into a texture go straight to the bound framebuffer, so the binding has to match
        // render_target_ again.
        glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
    } else {
        // With no swap to push the commands out, this hands them to the driver without waiting for
        // them to finish.
        glFlush();
    }
    keep_to_refresh();
    return ok;
}

void GlDevice::keep_to_refresh()
{
    // A swap that waits for the retrace already spaces the frames, and pacing it again would add a
    // second wait.
    if (headless_ || window_ == nullptr || !are_presents_paced(window_) || shared_->context->waits_for_retrace())
        return;
    pacer_.wait();
}

std::uint32_t GlDevice::get_available_texture_mem()
{
    // The same answer however much is in use: 256 * 1024 * 1024 = 268435456 bytes.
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
    // The cast also gives null for a null surface, so that is refused together with surfaces of
    // another class.
    auto target = std::dynamic_pointer_cast<GlSurface>(surface);
    if (index != 0 || target == nullptr)
        return invalid_call;
    // Draws into the new target do not wait, so records that read its texture must be drawn before
    // its content changes.
    if (target != back_buffer_)
        flush();
    // Whatever is drawn into a texture from now on is new content.
    if (target->content != nullptr)
        ++target->content->value;
    render_target_ = target;
    // The flag speaks of one target's depth, so nothing is known of the new one until a full
    // clear.
    depth_at_far_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    state_.viewport = {0, 0, target->width, target->height, 0, 1};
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
    const auto y = static_cast<GLint>(state_.viewport.y);
    glViewport(static_cast<GLint>(state_.viewport.x), y, static_cast<GLsizei>(state_.viewport.width),
               static_cast<GLsizei>(state_.viewport.height));
    glDepthRange(state_.viewport.min_z, state_.viewport.max_z);
}

HResult GlDevice::clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    FrameRecord record;
    record.head.clear_flags = flags;
    record.head.clear_colour = color;
    record.head.clear_z = z;
    record.head.clear_stencil = stencil;
    // submit() cuts the clear to this viewport, so a later set_viewport() does not change a clear
    // that still waits.
    record.state.viewport = state_.viewport;
    // Only a clear of the whole target leaves nothing but that value.
    if (flags & clear_zbuffer)
        depth_at_far_ = z >= 1 && state_.viewport.x == 0 && state_.viewport.y == 0 &&
                        state_.viewport.width == render_target_->width &&
                        state_.viewport.height == render_target_->height;
    return submit(std::move(record));
}

HResult GlDevice::set_viewport(const Viewport& viewport)
{
    // The viewport may touch the target's edge but not cross it: at width 640, x = 100 allows a
    // width of 540, not 541. A refused one leaves the old viewport in force.
    if (viewport.x + viewport.width > render_target_->width || viewport.y + viewport.height > render_target_->height)
        return invalid_call;
    state_.viewport = viewport;
    apply_viewport();
    return ok;
}

void GlDevice::lose_device()
{
    lost_ = Lost::lost;
    // Records still waiting are drawn, not dropped, before the frame's memory of them goes.
    flush();
    frame_.forget();
}

void GlDevice::read_back_buffer(int& width, int& height, std::vector<std::uint8_t>& pixels)
{
    flush();
    width = static_cast<int>(back_buffer_->width);
    height = static_cast<int>(back_buffer_->height);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, back_buffer_->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 of the framebuffer is the picture's top, so OpenGL's lowest row first gives rows top
    // first without a flip. 640 x 480 fills 1228800 bytes.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
}

PixelRect GlDevice::target_rect() const
{
    return {0, 0, static_cast<int>(render_target_->width), static_cast<int>(render_target_->height)};
}

HResult GlDevice::submit(FrameRecord record)
{
    const PixelRect target = target_rect();
    const bool clear = record.head.kind == FrameRecord::clear;
    // Needed on both paths below, since draw_record() cuts a clear to its rectangle. A draw's
    // rectangle only serves to find damage, so it is worked out for the back buffer alone.
    if (clear)
        record.rect = viewport_rect(record.state.viewport, target);
    if (render_target_ != back_buffer_) {
        draw_record(record, target);
        return ok;
    }
    if (!clear)
        record.rect = draw_rect(record, target);
    frame_.add(std::move(record));
    // The record joins the frame even when it is drawn at once. It was moved from, so the stored
    // one is drawn, and state_ is still the state it was made with.
    if (!frame_.holding())
        draw_record(frame_.records().back(), target);
    return ok;
}

void GlDevice::flush()
{
    rasterise(frame_.release(max_damage_rects));
}

void GlDevice::rasterise(const std::vector<PixelRect>& damage)
{
    if (damage.empty())
        return;
    redrawn_ = true;
    // Copies, because the replay overwrites both members and the program's next draw must find its
    // own settings.
    const DrawState live = state_;
    const auto live_textures = textures_;
    glBindFramebuffer(GL_FRAMEBUFFER, back_buffer_->framebuffer);
    auto use = [this](const DrawState& state) {
        // Compares bytes, not values: a difference in padding, or 0 against -0, costs only a
        // needless apply.
        if (std::memcmp(&state, &state_, sizeof state) == 0)
            return;
        state_ = state;
        apply_fixed_states();
    };
    // The records run in their recorded order inside each rectangle, so later ones still cover
    // earlier ones. Two rectangles and three records make at most six draws.
    for (const PixelRect& rect : damage) {
        redraw_counts_.redrawn_pixels += static_cast<std::uint64_t>(rect.area());
        for (const FrameRecord& record : frame_.records()) {
            if (!record.rect.meets(rect))
                continue;
            // A clear reads nothing of the state.
            if (record.head.kind != FrameRecord::clear) {
                use(record.state);
                textures_ = record.textures;
            }
            draw_record(record, rect);
        }
    }
    // Goes through use() so that OpenGL's own state returns to the live one together with state_.
    use(live);
    textures_ = live_textures;
    glBindFramebuffer(GL_FRAMEBUFFER, render_target_->framebuffer);
}

void GlDevice::draw_record(const FrameRecord& record, const PixelRect& clip)
{
    const FrameRecord::Head& head = record.head;
    // glClear ignores the viewport, so the scissor has to confine it: columns 0 to 100 cleared
    // under a clip of 50 to 200 leave 50 to 100. Draws are held in by the viewport and need only
    // the clip.
    const PixelRect scissor = head.kind == FrameRecord::clear ? clip.intersection(record.rect) : clip;
    if (scissor.empty())
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x0, scissor.y0, scissor.x1 - scissor.x0, scissor.y1 - scissor.y0);
    if (head.kind == FrameRecord::clear) {
        GLbitfield mask = 0;
        if (head.clear_flags & clear_target) {
            float rgba[4];
            colour_floats(head.clear_colour, rgba);
            // glClear obeys the write masks while a Direct3D clear does not, so colour here and
            // depth below are opened first.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (head.clear_flags & clear_zbuffer) {
            glDepthMask(GL_TRUE);
            glClearDepth(head.clear_z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(mask);
        // Puts the mask back to what state_ says; use() compares only state_ and would not notice
        // a mask left open.
        glDepthMask(state_.render_states[rs_z_write_enable] ? GL_TRUE : GL_FALSE);
    } else {
        const bool points = head.points != 0;
        // Takes its states and textures from state_ and textures_, so the caller must have the
        // record's own in place. Blending and the depth flag come from the record, as they stood
        // when it was made.
        prepare_draw(state_.fvf, record.vertices.data(), head.stride, points, head.blending != 0,
                     head.depth_at_far != 0, head.user_vertices);
        if (head.kind == FrameRecord::indexed) {
            // The end of the range is inclusive: min_index 4 with 10 vertices covers 4 to 13.
            glDrawRangeElements(GL_TRIANGLES, head.min_index, head.min_index + head.vertex_count - 1,
                                static_cast<GLsizei>(head.count),
                                head.index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, record.indices.data());
        } else {
            glDrawArrays(points ? GL_POINTS : GL_TRIANGLES, 0, static_cast<GLsizei>(head.count));
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace norv::platform::d3d9
