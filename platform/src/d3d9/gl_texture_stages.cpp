// The device's texture stages as OpenGL texture units: textures, samplers,
// texture matrices and the combiners of each stage's operation.

#include <algorithm>

#include "d3d9/gl_device.h"
#include "d3d9/gl_values.h"

namespace norv::platform::d3d9 {
namespace {

// A stage argument as a combiner source; CURRENT at stage 0 is the diffuse
// colour.
GLenum gl_source(std::uint32_t argument, int stage)
{
    // The low four bits pick the source; the higher bits of the argument are masked off. The stage
    // passed in is the texture unit number, so CURRENT on the first unit in use reads the diffuse
    // colour.
    switch (argument & 0xf) {
    case ta_current:
        return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    case ta_texture:
        return GL_TEXTURE;
    case ta_tfactor:
    case ta_constant:
        // Both constants end up here because a unit has one environment colour, which apply_stages
        // loads with the value the stage uses.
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

// Writes to the active texture unit, so the caller selects it first. All three sources are written
// even where the operation reads fewer, so nothing depends on what an earlier draw left.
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
    // The order is arg1, arg2, arg0 because GL_INTERPOLATE weighs source 0 by source 2 and source
    // 1 by one minus source 2. With arg0 in the last slot that is the Direct3D blend, and the
    // operations with two arguments use the first two slots. An operation without a case below
    // keeps GL_MODULATE.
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

// Tells apply_stages which constant to load. It masks the argument just as gl_source does, so the
// two agree on what a stage reads.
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
    // A texture with one level must not get a mipmap filter: OpenGL would treat it as incomplete
    // and switch the unit's texturing off. With more levels, linear min and point mip give
    // GL_LINEAR_MIPMAP_NEAREST.
    if (!mipmapped || mip == filter_none)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == filter_linear)
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

} // namespace

// Falls back to the white texture when nothing is bound, since a dynamic_cast of null gives null,
// so callers need no null check. The pointer is borrowed; the device keeps the ownership.
GlTextureObject* GlDevice::stage_texture(int stage) const
{
    BaseTexture* texture = textures_[static_cast<std::size_t>(stage)].get();
    if (auto* plain = dynamic_cast<GlTexture*>(texture))
        return plain;
    if (auto* cube = dynamic_cast<GlCubeTexture*>(texture))
        return cube;
    return white_.get();
}

// Expects the texture to be bound on the active unit. The filter and wrap values belong to the
// texture object here, not to the unit, so the record of what was last written sits on the texture
// and a repeated draw costs no calls. The record starts at zeros, which match none of the wanted
// values, so the first use writes all four.
void GlDevice::apply_sampler(int stage, GlTextureObject& texture)
{
    const auto& state = state_.sampler_states[static_cast<std::size_t>(stage)];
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

// Answers whether the final alpha is certain to be 1. False also means unknown, so a caller may
// rely on true only. The walk stops at the first disabled colour operation, as apply_stages does.
bool GlDevice::stages_leave_alpha_one(bool diffuse_one) const
{
    // The alpha each stage passes on, as OpenGL combines it; an argument with
    // a modifier, or an operation not followed here, may leave less than 1.
    bool current = diffuse_one;
    for (int stage = 0; stage < stages; ++stage) {
        const auto& state = state_.stage_states[static_cast<std::size_t>(stage)];
        if (state[tss_color_op] == top_disable)
            break;
        auto one = [&](std::uint32_t argument) {
            // The whole argument is compared, without a mask, so one carrying modifier bits lands
            // in the default and counts as less than 1.
            switch (argument) {
            case ta_diffuse:
                return diffuse_one;
            case ta_current:
                return stage == 0 ? diffuse_one : current;
            case ta_texture:
                return stage_texture(stage)->opaque;
            case ta_tfactor:
                // Alpha is the top byte: 0xff102030 counts as 1, 0x80ffffff does not.
                return state_.render_states[rs_texture_factor] >> 24 == 0xff;
            case ta_constant:
                return state[tss_constant] >> 24 == 0xff;
            default:
                return false;
            }
        };
        switch (state[tss_alpha_op]) {
        case top_disable:
            // Leaves the switch, not the loop: this stage passes on the alpha it received.
            break;
        case top_select_arg1:
            current = one(state[tss_alpha_arg1]);
            break;
        case top_modulate:
            current = one(state[tss_alpha_arg1]) && one(state[tss_alpha_arg2]);
            break;
        default:
            return false;
        }
    }
    return current;
}

// True when colour and alpha both multiply the incoming value by white, in either argument order.
// A stage that selects a white texture is no identity, since it replaces what came before. The
// constants must be white in all four bytes, as the same test serves colour and alpha.
bool GlDevice::is_identity(const std::array<std::uint32_t, 33>& state, const GlTextureObject& texture) const
{
    auto white = [&](std::uint32_t argument) {
        switch (argument) {
        case ta_texture:
            return texture.all_white;
        case ta_tfactor:
            return state_.render_states[rs_texture_factor] == 0xffffffffu;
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

// Sets up one texture unit for each stage that has an effect and returns how many it used, 0 being
// possible. Units are packed: if stage 1 of three is an identity, stages 0 and 2 run on units 0
// and 1. State, sampler and matrix are therefore looked up by stage, while OpenGL is addressed by
// unit.
int GlDevice::apply_stages(bool has_texture_coordinates, const void* coordinates, std::uint32_t stride,
                           bool point_sprites)
{
    int units = 0;
    for (int stage = 0; stage < stages; ++stage) {
        const auto& state = state_.stage_states[static_cast<std::size_t>(stage)];
        if (state[tss_color_op] == top_disable)
            break;
        // A stage without a texture of its own still combines: OpenGL only
        // runs the environment of an enabled unit with a complete texture.
        GlTextureObject* texture = stage_texture(stage);
        // A stage that multiplies by white changes nothing and costs a unit.
        if (is_identity(state, *texture))
            continue;
        const int unit = units++;
        // OpenGL has two selectors: the first steers binding, environment and matrix, the second
        // the coordinate array. Both must name this unit.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        // An enabled cube map takes precedence over a 2-D texture on the same unit, so a target
        // left on by an earlier draw has to go off.
        glDisable(texture->target() == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
        glEnable(texture->target());
        glBindTexture(texture->target(), texture->name());
        apply_sampler(stage, *texture);

        glMatrixMode(GL_TEXTURE);
        // The identity has to be loaded explicitly, because the unit still holds the matrix of
        // whatever stage used it last.
        if (state[tss_texture_transform_flags] != ttff_disable)
            glLoadMatrixf(state_.texture_matrices[static_cast<std::size_t>(stage)].m);
        else
            glLoadIdentity();

        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // The unit is passed in place of the stage. If stage 0 was skipped, stage 1 runs on unit 0
        // and its CURRENT must be the diffuse colour, which the skipped stage would have passed on
        // unchanged.
        set_combiner(make_combiner(state[tss_color_op], state[tss_color_arg0], state[tss_color_arg1],
                                   state[tss_color_arg2], unit, false),
                     false);
        set_combiner(make_combiner(state[tss_alpha_op], ta_current, state[tss_alpha_arg1], state[tss_alpha_arg2],
                                   unit, true),
                     true);
        float constant[4] = {0, 0, 0, 0};
        if (uses(state, ta_tfactor))
            colour_floats(state_.render_states[rs_texture_factor], constant);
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
    // Switches off what the last call used and this one does not: after 3 units and now 1, units 1
    // and 2 go off. Units from units_in_use_ upwards are off already, so the count must be updated
    // after this loop.
    for (int unit = units; unit < units_in_use_; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    units_in_use_ = units;
    // Leaves unit 0 and the modelview matrix selected, undoing the selections made in the loops
    // above.
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
    return units;
}

} // namespace norv::platform::d3d9
