// The device's render states, transforms, material and lights: kept as
// Direct3D was given them, most handed to OpenGL at once, matrices and
// lights just before a draw.

#include <algorithm>

#include "d3d9/gl_device.h"
#include "d3d9/gl_values.h"

namespace norv::platform::d3d9 {
namespace {

// Values without a case of their own, compare_always among them, come out as GL_ALWAYS, so an
// unknown comparison lets fragments through instead of raising an OpenGL error.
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

// Shared by source and target factors. A value without a case, blend_one included, becomes GL_ONE,
// so glBlendFunc is never handed an invalid enum.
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

} // namespace

// Only keeps the matrix. World, view and projection reach OpenGL in apply_matrices, so several
// changes between two draws cost one load.
HResult GlDevice::set_transform(TransformState state, const Matrix& matrix)
{
    if (state == transform_world) {
        state_.world = matrix;
    } else if (state == transform_view) {
        // Light positions are loaded through the view matrix, so a new view makes the loaded ones
        // stale. The world matrix plays no part in them and leaves the flag alone.
        state_.view = matrix;
        lights_dirty_ = true;
    } else if (state == transform_projection) {
        state_.projection = matrix;
    } else if (state >= transform_texture0 && state < transform_texture0 + stages) {
        // The range check above keeps this index within 0 to stages - 1.
        state_.texture_matrices[static_cast<std::size_t>(state - transform_texture0)] = matrix;
    } else {
        return invalid_call;
    }
    return ok;
}

// The value has to be stored before apply_render_state runs, as that reads it back from state_
// instead of taking it as an argument.
HResult GlDevice::set_render_state(RenderState state, std::uint32_t value)
{
    if (static_cast<std::size_t>(state) >= state_.render_states.size())
        return invalid_call;
    state_.render_states[static_cast<std::size_t>(state)] = value;
    apply_render_state(state);
    return ok;
}

// Hands one kept state to OpenGL. It changes nothing in state_, so it can be repeated at will, as
// apply_fixed_states does.
void GlDevice::apply_render_state(RenderState state)
{
    const std::uint32_t value = state_.render_states[static_cast<std::size_t>(state)];
    switch (state) {
    case rs_z_write_enable:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case rs_alpha_test_enable:
        enable(GL_ALPHA_TEST, value != 0);
        break;
    // glBlendFunc takes both factors in one call, so a change of either sends the pair.
    case rs_src_blend:
    case rs_dest_blend:
        apply_blend();
        break;
    case rs_z_func:
        glDepthFunc(gl_compare(value));
        break;
    // Reference and comparison also travel together, and the reference sent depends on the
    // comparison.
    case rs_alpha_ref:
    case rs_alpha_func:
        apply_alpha_test();
        break;
    case rs_dither_enable:
        enable(GL_DITHER, value != 0);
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
}

// Sends the kept states to OpenGL again, for when its own state can't be relied on to match. The
// list names one state of each pair: rs_src_blend brings the target factor along and rs_alpha_ref
// the comparison. A state newly given a case in apply_render_state belongs in this list too, while
// those prepare_draw sets before each draw don't.
void GlDevice::apply_fixed_states()
{
    for (RenderState state : {rs_z_write_enable, rs_alpha_test_enable, rs_src_blend, rs_z_func, rs_alpha_ref,
                              rs_dither_enable, rs_stencil_enable, rs_ambient, rs_normalize_normals})
        apply_render_state(state);
    apply_material();
    for (std::uint32_t i = 0; i < state_.lights.size(); ++i)
        enable(GL_LIGHT0 + i, state_.light_enabled[i]);
    // Forces the next lit draw to load the light parameters, since only the on and off switches
    // were sent here.
    lights_dirty_ = true;
    apply_viewport();
}

void GlDevice::apply_blend()
{
    glBlendFunc(gl_blend(state_.render_states[rs_src_blend]), gl_blend(state_.render_states[rs_dest_blend]));
}

void GlDevice::apply_alpha_test()
{
    // Direct3D compares 8-bit values exactly. Mesa turns the reference into
    // an 8-bit value too, so a bound between two steps would round onto one:
    // every comparison is made strict against a whole step instead.
    const int ref = static_cast<int>(state_.render_states[rs_alpha_ref] & 0xff);
    // The alpha value of one 8-bit step: 128 gives 128 / 255, about 0.502.
    auto step = [](int value) { return static_cast<float>(value) / 255.0f; };
    switch (state_.render_states[rs_alpha_func]) {
    case compare_never:
        glAlphaFunc(GL_NEVER, 0);
        break;
    case compare_less:
        glAlphaFunc(GL_LESS, step(ref));
        break;
    // With reference 127 this is "less than 128": alpha 127 passes and 128 fails. At 255 there is
    // no step above, and OpenGL would clamp the bound to 1 and refuse full alpha, so the test
    // passes everything.
    case compare_less_equal:
        glAlphaFunc(ref == 255 ? GL_ALWAYS : GL_LESS, step(ref + 1));
        break;
    // At the ends of the range one strict bound is enough: above 254 leaves only 255, below 1
    // leaves only 0.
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
    // The mirror of less-or-equal: reference 128 becomes "greater than 127". At 0 there is no step
    // below, and every alpha qualifies.
    case compare_greater_equal:
        glAlphaFunc(ref == 0 ? GL_ALWAYS : GL_GREATER, step(ref - 1));
        break;
    default:
        glAlphaFunc(GL_ALWAYS, 0);
        break;
    }
}

// Kept without any OpenGL call; new_draw copies it with the rest of state_ into the draw's record.
// The size of the first sampler's array bounds the state for every sampler.
HResult GlDevice::set_sampler_state(std::uint32_t sampler, SamplerState state, std::uint32_t value)
{
    if (sampler >= stages || static_cast<std::size_t>(state) >= state_.sampler_states[0].size())
        return invalid_call;
    state_.sampler_states[sampler][static_cast<std::size_t>(state)] = value;
    return ok;
}

HResult GlDevice::set_texture_stage_state(std::uint32_t stage, TextureStageState state, std::uint32_t value)
{
    if (stage >= stages || static_cast<std::size_t>(state) >= state_.stage_states[0].size())
        return invalid_call;
    state_.stage_states[stage][static_cast<std::size_t>(state)] = value;
    return ok;
}

// Draw records take their own copy of textures_, so setting another texture here doesn't alter
// draws already recorded.
HResult GlDevice::set_texture(std::uint32_t stage, const std::shared_ptr<BaseTexture>& texture)
{
    if (stage >= stages)
        return invalid_call;
    textures_[stage] = texture;
    return ok;
}

HResult GlDevice::set_material(const Material& material)
{
    state_.material = material;
    apply_material();
    return ok;
}

// Each glMaterialfv reads four floats from the address of r, so r, g, b and a must stay adjacent
// and in that order in the colour type. The power is clamped because OpenGL rejects a shininess
// outside 0 to 128 and would keep the previous one.
void GlDevice::apply_material()
{
    const Material& material = state_.material;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
}

// The parameters wait for apply_lights, which needs the view matrix to place the light.
HResult GlDevice::set_light(std::uint32_t index, const Light& light)
{
    if (index >= state_.lights.size())
        return invalid_call;
    state_.lights[index] = light;
    lights_dirty_ = true;
    return ok;
}

// The switch goes to OpenGL at once, but apply_lights skips lights that are off. Marking them
// dirty gets a light's parameters loaded before its first lit draw after being turned on.
HResult GlDevice::light_enable(std::uint32_t index, bool on)
{
    if (index >= state_.lights.size())
        return invalid_call;
    state_.light_enabled[index] = on;
    enable(GL_LIGHT0 + index, on);
    lights_dirty_ = true;
    return ok;
}

void GlDevice::apply_matrices()
{
    // Direct3D clips depth to 0..w and centres pixels on integer
    // coordinates: remap z to OpenGL's -w..w, move by half a pixel, and turn
    // upside down, as every target keeps its rows top first. Drawn that way,
    // OpenGL also breaks ties on edges through pixel centres as Direct3D
    // does: the top and left rows of a shape are in, the bottom and right out.
    const float w = static_cast<float>(std::max<std::uint32_t>(state_.viewport.width, 1));
    // The lower bound of 1 keeps an empty viewport from dividing by zero below.
    const float h = static_cast<float>(std::max<std::uint32_t>(state_.viewport.height, 1));
    // Stored column by column. Depth becomes 2z - w, so 0 maps to -w and w to w. The last column
    // is scaled by the vertex's w and so survives the perspective divide: at width 800, 1/800 of a
    // range 2 wide is half of one pixel's 2/800.
    const float correction[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1 / w, 1 / h, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(correction);
    // glMultMatrixf multiplies on the right, so a vertex meets the projection first and the
    // correction last. Likewise, world acts before view below.
    glMultMatrixf(state_.projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(state_.view.m);
    glMultMatrixf(state_.world.m);
}

// Loads the parameters of the enabled lights if something marked them dirty. prepare_draw calls it
// after apply_matrices, so the modelview matrix has to come out as it went in, hence the push and
// pop.
void GlDevice::apply_lights()
{
    if (!lights_dirty_)
        return;
    lights_dirty_ = false;
    // OpenGL takes positions through the modelview matrix; Direct3D's are
    // in world space.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL transforms GL_POSITION when it is set, not when it draws. With the view alone loaded,
    // the world-space position lands in eye space whatever object is being drawn.
    glLoadMatrixf(state_.view.m);
    for (std::uint32_t i = 0; i < state_.lights.size(); ++i) {
        if (!state_.light_enabled[i])
            continue;
        const Light& light = state_.lights[i];
        const GLenum name = GL_LIGHT0 + i;
        glLightfv(name, GL_DIFFUSE, &light.diffuse.r);
        glLightfv(name, GL_SPECULAR, &light.specular.r);
        glLightfv(name, GL_AMBIENT, &light.ambient.r);
        if (light.type == light_directional) {
            // Towards the light, where Direct3D gives where it travels.
            const float position[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
            glLightfv(name, GL_POSITION, position);
            // Resets what a positional light may have left in the same slot.
            glLightf(name, GL_CONSTANT_ATTENUATION, 1);
            glLightf(name, GL_LINEAR_ATTENUATION, 0);
            glLightf(name, GL_QUADRATIC_ATTENUATION, 0);
        } else {
            const float position[4] = {light.position.x, light.position.y, light.position.z, 1};
            glLightfv(name, GL_POSITION, position);
            // OpenGL divides by constant + linear * d + quadratic * d * d. With all three at zero
            // that divides by zero, so a constant of 1 stands in and the light keeps full strength
            // at any distance.
            const bool none = light.attenuation0 == 0 && light.attenuation1 == 0 && light.attenuation2 == 0;
            glLightf(name, GL_CONSTANT_ATTENUATION, none ? 1 : light.attenuation0);
            glLightf(name, GL_LINEAR_ATTENUATION, light.attenuation1);
            glLightf(name, GL_QUADRATIC_ATTENUATION, light.attenuation2);
        }
        // 180 is OpenGL's value for no cone: light spreads in all directions.
        glLightf(name, GL_SPOT_CUTOFF, 180);
    }
    glPopMatrix();
}

} // namespace norv::platform::d3d9
