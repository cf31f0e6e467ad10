// The device's draws: the vertex stream and indices, the vertex format as
// OpenGL arrays, and what every draw sets up before it.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "d3d9/gl_device.h"
#include "d3d9/gl_values.h"

namespace norv::platform::d3d9 {
namespace {

// What OpenGL takes as an array's pointer: an address in user memory, or an
// offset in the bound buffer, counted as an integer either way.
const void* gl_pointer(std::uintptr_t base, std::uint32_t offset)
{
    return reinterpret_cast<const void*>(base + offset);
}

} // namespace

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

bool GlDevice::needs_blending(std::uint32_t fvf, const std::uint8_t* vertices, std::uint32_t count,
                              std::uint32_t stride) const
{
    if (render_states_[rs_alpha_blend_enable] == 0)
        return false;
    const std::uint32_t source = render_states_[rs_src_blend];
    const std::uint32_t target = render_states_[rs_dest_blend];
    if (source == blend_one && target == blend_zero)
        return false;
    // With alpha 1 these keep nothing of the target: the source as it is,
    // in every channel, alpha too.
    const bool over = (source == blend_src_alpha || source == blend_one) && target == blend_inv_src_alpha;
    // Lit, the diffuse alpha comes from the material or the lights.
    if (!over || render_states_[rs_lighting] != 0)
        return true;
    bool diffuse_one = true;
    if (fvf & fvf_diffuse) {
        // The colour's alpha byte: the last of its B, G, R, A.
        const std::uint32_t alpha = 12 + ((fvf & fvf_normal) ? 12 : 0) + ((fvf & fvf_psize) ? 4 : 0) + 3;
        // A stride too short for the colour leaves the last vertex's alpha
        // past the draw's bytes: keep blending rather than read it.
        if (stride <= alpha)
            return true;
        for (std::uint32_t i = 0; i < count && diffuse_one; ++i)
            diffuse_one = vertices[std::size_t{i} * stride + alpha] == 0xff;
    }
    return !stages_leave_alpha_one(diffuse_one);
}

void GlDevice::prepare_draw(std::uint32_t fvf, std::uintptr_t base, std::uint32_t stride, bool points, bool blending,
                            std::uint32_t user_vertices)
{
    apply_matrices();
    // Blending that changes nothing still reads the target; without it the
    // rasteriser may also drop what an opaque draw covers wholly.
    enable(GL_BLEND, blending);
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
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), gl_pointer(base, 0));
    offset += 12;
    if (has_normal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), gl_pointer(base, offset));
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
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride), gl_pointer(base, offset));
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // Mesa replaces the coordinates of every primitive while point sprites
    // are on, so they are on for point draws only.
    const bool point_sprites = points && render_states_[rs_point_sprite_enable] != 0;
    enable(GL_POINT_SPRITE, point_sprites);
    if ((fvf & fvf_tex1) != 0 || user_vertices == 0) {
        apply_stages((fvf & fvf_tex1) != 0, gl_pointer(base, offset), stride, point_sprites);
        return;
    }
    // Absent coordinates read as (0, 0). Handed over as an array, as the
    // textured draws around them hand theirs, they spare the driver turning
    // its coordinate input off and on again for a frame's small untextured
    // draw, which costs it more than these few bytes.
    zero_coordinates_.resize(std::max<std::size_t>(zero_coordinates_.size(), 2 * std::size_t{user_vertices}));
    apply_stages(true, zero_coordinates_.data(), 2 * sizeof(float), point_sprites);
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
    const std::uint8_t* first = stream_->bytes().data() + stream_offset_ + std::size_t{start_vertex} * stream_stride_;
    prepare_draw(fvf_, stream_offset_, stream_stride_, points,
                 needs_blending(fvf_, first, static_cast<std::uint32_t>(vertices), stream_stride_));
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
    const std::uintptr_t first =
        stream_offset_ + std::uintptr_t{static_cast<std::uint32_t>(base_vertex)} * stream_stride_;
    const std::uint8_t* used = stream_->bytes().data() + first + std::size_t{min_index} * stream_stride_;
    prepare_draw(fvf_, first, stream_stride_, false, needs_blending(fvf_, used, vertex_count, stream_stride_));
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
    const std::uint32_t count = points ? primitive_count : primitive_count * 3;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    prepare_draw(fvf_, reinterpret_cast<std::uintptr_t>(vertices), stride, points,
                 needs_blending(fvf_, static_cast<const std::uint8_t*>(vertices), count, stride), count);
    glDrawArrays(points ? GL_POINTS : GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    // As Direct3D does after a draw from user memory.
    stream_.reset();
    stream_stride_ = 0;
    return ok;
}

} // namespace norv::platform::d3d9
