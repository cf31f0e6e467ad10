// Drawing a render context: lights, the scene's start and clear, the fixed
// states, then the opaque pass with the exact alpha test and the transparent
// pass without depth writes.

#include <algorithm>
#include <cmath>

#include "device_objects.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/buffers.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/directx8/textures.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard::directx8 {
namespace {

// The number of lights sent to the device; further ones in the context are dropped in list order.
constexpr int max_lights = 8;

// The engine's column-vector matrices, transposed for the device.
d3d::Matrix transposed(const math::Matrix4<float>& matrix)
{
    // The translation column of the engine's matrix becomes the last row for the device: matrix(0,
    // 3) lands in m[12].
    d3d::Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            result.m[row * 4 + column] = matrix(column, row);
    }
    return result;
}

// Turns 0 to 1 into a byte by truncating, so 0.5 gives 127. Values outside are clamped, 1.2 to 255
// and -0.1 to 0, which keeps the bytes packed by argb() from spilling into each other.
std::uint32_t channel(double value)
{
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(value * 255), 0, 255));
}

// Alpha goes in the top byte and blue in the lowest: argb(1, 0, 0, 0) is 0xff000000.
std::uint32_t argb(double a, double r, double g, double b)
{
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// An item drawn opaque keeps a transparency of 0.0001: truncated, its alpha
// would be 254 and let what lies behind it show through. Rounded, it is 255.
std::uint32_t item_alpha(double transparency)
{
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::lround((1 - transparency) * 255)), 0, 255));
}

} // namespace

// Directs drawing to the back buffer and opens the scene. The edges run from -1 to 1 across the
// client area, with up as positive. For an 800 by 600 client area at the origin, left 0 and right
// 1 give x from 400 to 800, while top 1 and bottom -1 give y from 0 to 600. On false no scene is
// open, so end_scene() must not follow.
bool Hardware::start_scene(double left, double right, double top, double bottom)
{
    if (device_ == nullptr || frame_wait_ == nullptr)
        return false;
    // The target is set before the viewport because Direct3D resets the viewport to the full
    // surface when the render target changes.
    device_->set_render_target(0, frame_wait_->get_back_buffer());
    device_->set_depth_stencil_surface(frame_wait_->get_depth());
    if (device_->begin_scene() != d3d::ok) {
        logs::log() << logs::error << "BeginScene() failed\n";
        return false;
    }
    const double w = get_width();
    const double h = get_height();
    set_viewport(static_cast<int>(w * (left + 1) / 2 + client_rect_.left),
                 static_cast<int>(w * (right + 1) / 2 + client_rect_.left),
                 static_cast<int>(client_rect_.bottom - h * (top + 1) / 2),
                 static_cast<int>(client_rect_.bottom - h * (bottom + 1) / 2));
    return true;
}

// Takes pixel edges, not sizes, and expects x1 and y1 to be no smaller than x0 and y0, since the
// differences become unsigned. It also resets the transforms and basic states, so a caller wanting
// its own matrices has to set them afterwards, as render() does.
void Hardware::set_viewport(int x0, int x1, int y0, int y1)
{
    viewport_ = {static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                 static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0), 0, 1};
    device_->set_viewport(viewport_);
    const d3d::Matrix identity = d3d::Matrix::identity();
    device_->set_transform(d3d::transform_projection, identity);
    device_->set_transform(d3d::transform_view, identity);
    device_->set_transform(d3d::transform_world, identity);
    // World matrices may scale, which would stretch the normals and falsify the lighting, so the
    // device brings them back to unit length.
    device_->set_render_state(d3d::rs_normalize_normals, 1);
    device_->set_render_state(d3d::rs_z_enable, 1);
    device_->set_render_state(d3d::rs_stencil_enable, 0);
    device_->set_render_state(d3d::rs_dither_enable, 0);
    device_->set_render_state(d3d::rs_point_sprite_enable, 1);
}

// Sends the context's lights to the device, or turns lighting off when there are none.
void Hardware::set_lights(const RenderContext& context)
{
    const std::vector<RenderLight>& lights = context.get_lights();
    if (lights.empty()) {
        for (std::uint32_t i = 0; i < max_lights; ++i)
            device_->light_enable(i, false);
        device_->set_render_state(d3d::rs_lighting, 0);
        return;
    }
    device_->set_render_state(d3d::rs_lighting, 1);
    const std::size_t count = std::min<std::size_t>(lights.size(), max_lights);
    for (std::size_t i = 0; i < count; ++i) {
        const RenderLight& record = lights[i];
        d3d::Light light;
        if (record.kind == LightKind::directional) {
            light.type = d3d::light_directional;
            const float intensity = static_cast<float>(record.intensity);
            // A directional light has no falloff, so its intensity is multiplied into the colour:
            // diffuse 0.5 at intensity 2 gives 1.
            light.diffuse = {record.diffuse.x * intensity, record.diffuse.y * intensity,
                             record.diffuse.z * intensity, 0};
            light.direction = {record.direction.x, record.direction.y, -record.direction.z};
        } else {
            light.type = d3d::light_point;
            light.diffuse = {record.diffuse.x, record.diffuse.y, record.diffuse.z, 0};
            light.position = {record.position.x, record.position.y, record.position.z};
            // Direct3D divides a point light's colour by attenuation0 + attenuation1 * d +
            // attenuation2 * d * d. Dividing the three factors by the intensity thus multiplies
            // the light by it: factors 1, 0, 0 at intensity 2 give 0.5, so the light is twice as
            // strong. The intensity must not be zero.
            const double intensity = record.intensity;
            light.attenuation0 = static_cast<float>(record.attenuation_factors.x / intensity);
            light.attenuation1 = static_cast<float>(record.attenuation_factors.y / intensity);
            light.attenuation2 = static_cast<float>(record.attenuation_factors.z / intensity);
            light.range = static_cast<float>(record.range * 6);
        }
        device_->set_light(static_cast<std::uint32_t>(i), light);
        device_->light_enable(static_cast<std::uint32_t>(i), true);
    }
    // Lights stay enabled on the device between scenes, so slots left from a scene with more
    // lights are switched off.
    for (std::size_t i = count; i < max_lights; ++i)
        device_->light_enable(static_cast<std::uint32_t>(i), false);
}

// Sets up the chain in which each stage multiplies its own argument with the result so far. In the
// first stage that result is the lit vertex colour. Class 1 multiplies by two textures and then
// the texture factor; class 0 by one texture and the factor.
void Hardware::set_texture_stages()
{
    const std::uint32_t arguments[3] = {d3d::ta_texture, driver_class_ == 1 ? d3d::ta_texture : d3d::ta_tfactor,
                                        d3d::ta_tfactor};
    const int stages = driver_class_ == 1 ? 3 : 2;
    for (int stage = 0; stage < stages; ++stage) {
        const auto s = static_cast<std::uint32_t>(stage);
        device_->set_texture_stage_state(s, d3d::tss_color_arg2, d3d::ta_current);
        device_->set_texture_stage_state(s, d3d::tss_color_op, d3d::top_modulate);
        device_->set_texture_stage_state(s, d3d::tss_alpha_arg2, d3d::ta_current);
        device_->set_texture_stage_state(s, d3d::tss_alpha_op, d3d::top_modulate);
        device_->set_texture_stage_state(s, d3d::tss_color_arg1, arguments[stage]);
        device_->set_texture_stage_state(s, d3d::tss_alpha_arg1, arguments[stage]);
    }
    // The blend states are sent just if the cache says they differ, after which blend_mode_
    // matches the device.
    if (blend_mode_ != 0) {
        device_->set_render_state(d3d::rs_src_blend, d3d::blend_src_alpha);
        device_->set_render_state(d3d::rs_dest_blend, d3d::blend_inv_src_alpha);
        blend_mode_ = 0;
    }
}

// Mode 0 is ordinary alpha blending, 1 adds the colours, and 2 adds them weighted by alpha.
// blend_mode_ saves repeated calls, so code that changes the blend states elsewhere must update it
// too. A mode outside the table is remembered but leaves the device's states as they are.
void Hardware::set_blend_mode(int mode)
{
    if (mode == blend_mode_)
        return;
    blend_mode_ = mode;
    static const std::uint32_t blends[3][2] = {{d3d::blend_src_alpha, d3d::blend_inv_src_alpha},
                                               {d3d::blend_one, d3d::blend_one},
                                               {d3d::blend_src_alpha, d3d::blend_one}};
    if (mode < 0 || mode > 2)
        return;
    device_->set_render_state(d3d::rs_src_blend, blends[mode][0]);
    device_->set_render_state(d3d::rs_dest_blend, blends[mode][1]);
}

// Sets filters, world matrix and material for one item. It must run before
// item_textures_and_draw(), which may build its own material from material_.
void Hardware::item_material(const RenderItem& item, bool opaque)
{
    const std::uint32_t filter = item.filter ? d3d::filter_linear : d3d::filter_none;
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
        for (d3d::SamplerState state : {d3d::ss_min_filter, d3d::ss_mag_filter, d3d::ss_mip_filter})
            device_->set_sampler_state(sampler, state, filter);
    }
    device_->set_transform(d3d::transform_world, transposed(item.world));
    // Diffuse and ambient each get half the colour. As render() sets the ambient light to white,
    // an unlit face shows half and a face fully lit by a white light of strength 1 shows all of
    // it. Transparency 0.5 with diffuse 1 gives 0.25 for both, and an alpha of 0.5 in the opaque
    // pass or 0.25 in the transparent one.
    const float c = static_cast<float>(1 - item.transparency);
    const float r = c * item.diffuse.x / 2;
    const float g = c * item.diffuse.y / 2;
    const float b = c * item.diffuse.z / 2;
    // Clearing first removes values from the previous item, including any emissive or specular
    // part.
    material_ = {};
    material_.diffuse = {r, g, b, opaque ? c : c / 2};
    material_.ambient = {r, g, b, 0};
    device_->set_material(material_);
}

// An empty slot gets the default white texture, because multiplying by white leaves the colour
// unchanged and the stage set-up can stay the same for items with and without textures.
bool Hardware::bind_or_white(const TextureSlot& slot, int stage)
{
    if (slot.texture != nullptr)
        return slot.texture->bind(stage);
    const std::shared_ptr<d3d::Texture> white = default_textures_ != nullptr ? default_textures_->white : nullptr;
    device_->set_texture(static_cast<std::uint32_t>(stage), white);
    return true;
}

// Binds the item's textures, sets its blending and draws it. Class 1 combines both textures with
// the texture factor in one pass; class 0 has one texture stage and uses the diffuse texture if
// there is one, else the emissive slot.
void Hardware::item_textures_and_draw(const RenderItem& item)
{
    const TextureSlot& diffuse = item.textures[RenderItem::diffuse_slot];
    const TextureSlot& emissive = item.textures[RenderItem::emissive_slot];
    if (driver_class_ == 1) {
        // Both textures are read with the first set of texture coordinates.
        device_->set_texture_stage_state(1, d3d::tss_tex_coord_index, 0);
        // The factor carries opacity in its top byte and the emissive colour below: transparency
        // 0.5 with red emissive gives 0x80ff0000. argb() gets alpha 0 so that the rounded
        // item_alpha() fills that byte alone.
        device_->set_render_state(d3d::rs_texture_factor, item_alpha(item.transparency) << 24 |
                                                              (argb(0, item.emissive.x, item.emissive.y,
                                                                    item.emissive.z)));
        bind_or_white(diffuse, 0);
        bind_or_white(emissive, 1);
        // Stage 2 takes its argument from the texture factor; binding white replaces whatever
        // texture was there.
        bind_or_white({}, 2);
        set_blend_mode(static_cast<int>(item.blend_mode));
        const float mix = static_cast<float>(item.specular_power);
        if (mix < 0.001f) {
            // The previous item may have left stage 1 on lerp, so modulate is set again
            // explicitly.
            device_->set_texture_stage_state(1, d3d::tss_color_op, d3d::top_modulate);
        } else {
            // Lerp gives constant * texture + (1 - constant) * current. A mix of 0.25 makes the
            // constant 191, so about three quarters come from the second texture and one quarter
            // from the result of stage 0.
            const std::uint32_t weight = channel(1 - mix);
            device_->set_texture_stage_state(1, d3d::tss_constant,
                                             weight << 24 | weight << 16 | weight << 8 | weight);
            device_->set_texture_stage_state(1, d3d::tss_color_arg0, d3d::ta_constant);
            device_->set_texture_stage_state(1, d3d::tss_color_op, d3d::top_lerp);
        }
    } else if (diffuse.texture != nullptr) {
        diffuse.texture->bind(0);
    } else {
        bind_or_white(emissive, 0);
        // Works on a copy, so material_ keeps the values item_material() gave it. The alpha stays,
        // while the diffuse colour gives way to half the emissive one.
        d3d::Material material = material_;
        material.diffuse.r = material.diffuse.g = material.diffuse.b = 0;
        material.emissive = {item.emissive.x / 2, item.emissive.y / 2, item.emissive.z / 2, 0};
        device_->set_material(material);
        set_blend_mode(static_cast<int>(item.blend_mode));
    }
    // An item without vertices has still changed the device states by now, but nothing is drawn
    // for it.
    if (item.vertex_buffer == nullptr)
        return;
    if (item.index_buffer != nullptr)
        item.vertex_buffer->draw(*item.index_buffer, item.start_index, item.primitive_count, item.first_vertex,
                                 item.vertex_count);
    else
        item.vertex_buffer->draw_triangles(item.first_vertex, item.primitive_count);
}

// Draws a whole context into the target. Sprites are batched and the items culled and sorted
// before the scene opens; then come the clear, the fixed states and the two passes. Returns 0 if
// there is no device or the scene can't start, otherwise what end_scene() gives back.
int Hardware::render(RenderContext& context, hard::RenderTarget& target)
{
    if (device_ == nullptr)
        return 0;
    // The context belongs to the caller, so the pointer is set for the duration of this call and
    // cleared on both later ways out.
    current_context_ = &context;
    // The target's size is stored first, so that batching and culling work with the current one.
    context.target_width = target.get_width();
    context.target_height = target.get_height();
    context.render_sprite_batches(this);
    context.cull_and_sort();
    set_lights(context);
    const Viewport& viewport = context.viewport;
    // The scene must be open before the clear, which acts on the current render target and
    // viewport.
    if (!target.start_scene(viewport.left, viewport.right, viewport.top, viewport.bottom)) {
        current_context_ = nullptr;
        return 0;
    }
    if (context.clear_colour) {
        // With fog on, the background takes the fog colour so that distant objects fade into it;
        // otherwise it is black.
        const bool fog = context.fog_range != 0;
        const math::Vector3<float> colour = fog ? context.fog_colour : math::Vector3<float>(0, 0, 0);
        device_->clear(d3d::clear_target | d3d::clear_zbuffer, argb(1, colour.x, colour.y, colour.z), 1, 0);
    } else {
        // The picture already there is kept, but depth is still cleared, so this context is drawn
        // over it whatever its depth was.
        device_->clear(d3d::clear_zbuffer, 0, 1, 0);
    }
    // These must follow start_scene(), because set_viewport() loads identity matrices there.
    device_->set_transform(d3d::transform_projection, transposed(context.projection));
    device_->set_transform(d3d::transform_view, transposed(context.view));
    device_->set_render_state(d3d::rs_ambient, 0xffffffffu);
    device_->set_render_state(d3d::rs_cull_mode, d3d::cull_ccw);
    device_->set_render_state(d3d::rs_z_func, d3d::compare_less);
    device_->set_render_state(d3d::rs_z_write_enable, 1);
    // A pixel passes if its final alpha is exactly 255; one with 254 is dropped and writes no
    // depth. Soft texture edges thus can't block what is drawn behind them.
    device_->set_render_state(d3d::rs_alpha_func, d3d::compare_equal);
    device_->set_render_state(d3d::rs_alpha_ref, 255);
    device_->set_render_state(d3d::rs_alpha_test_enable, 1);
    device_->set_fvf(directx8::VertexBuffer::standing_fvf);
    // The stages are set once for both passes; item_textures_and_draw() then changes just the
    // stage 1 settings that depend on the item.
    set_texture_stages();

    const std::vector<SortEntry>& entries = context.get_sort_entries();
    const std::vector<RenderItem>& items = context.get_items();
    // The sorted entries hold the opaque ones first, and this count is where they end. The minimum
    // keeps the first loop inside the list.
    const std::size_t opaque = std::min(entries.size(), static_cast<std::size_t>(context.get_opaque_count()));
    for (std::size_t i = 0; i < opaque; ++i) {
        const RenderItem& item = items[static_cast<std::size_t>(entries[i].item_index)];
        item_material(item, true);
        item_textures_and_draw(item);
    }
    // Transparent items are still hidden by opaque ones in front, but write no depth and so don't
    // hide each other. Their result depends on the order from cull_and_sort(). Less-or-equal also
    // admits pixels lying at the same depth as an opaque surface.
    device_->set_render_state(d3d::rs_alpha_test_enable, 0);
    device_->set_render_state(d3d::rs_z_func, d3d::compare_less_equal);
    device_->set_render_state(d3d::rs_z_write_enable, 0);
    for (std::size_t i = opaque; i < entries.size(); ++i) {
        const RenderItem& item = items[static_cast<std::size_t>(entries[i].item_index)];
        item_material(item, false);
        item_textures_and_draw(item);
    }
    const int result = device_->end_scene();
    current_context_ = nullptr;
    return result;
}

} // namespace norv::lib3d::hard::directx8
