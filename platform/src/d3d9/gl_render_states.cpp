// The device's render states, transforms, material and lights: kept as
// Direct3D was given them, most handed to OpenGL at once, matrices and
// lights just before a draw.

#include <algorithm>

#include "d3d9/gl_device.h"
#include "d3d9/gl_values.h"

namespace norv::platform::d3d9 {
namespace {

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

} // namespace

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

} // namespace norv::platform::d3d9
