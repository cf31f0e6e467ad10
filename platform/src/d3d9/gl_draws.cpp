// The device's draws: the vertex stream and indices, the records of draws
// with copies of the vertices they use, the vertex format as OpenGL arrays,
// and what every draw sets up before it.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "d3d9/gl_device.h"
#include "d3d9/gl_values.h"

namespace norv::platform::d3d9 {

HResult GlDevice::set_fvf(std::uint32_t fvf)
{
    state_.fvf = fvf;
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
    if (state_.render_states[rs_alpha_blend_enable] == 0)
        return false;
    const std::uint32_t source = state_.render_states[rs_src_blend];
    const std::uint32_t target = state_.render_states[rs_dest_blend];
    if (source == blend_one && target == blend_zero)
        return false;
    // With alpha 1 these keep nothing of the target: the source as it is,
    // in every channel, alpha too.
    const bool over = (source == blend_src_alpha || source == blend_one) && target == blend_inv_src_alpha;
    // Lit, the diffuse alpha comes from the material or the lights.
    if (!over || state_.render_states[rs_lighting] != 0)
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

void GlDevice::prepare_draw(std::uint32_t fvf, const std::uint8_t* base, std::uint32_t stride, bool points,
                            bool blending, bool depth_at_far, std::uint32_t user_vertices)
{
    apply_matrices();
    // Blending that changes nothing still reads the target; without it the
    // rasteriser may also drop what an opaque draw covers wholly.
    enable(GL_BLEND, blending);
    const std::uint32_t cull = state_.render_states[rs_cull_mode];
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
    const bool depth = state_.render_states[rs_z_enable] != 0;
    const bool writes_depth = depth && state_.render_states[rs_z_write_enable] != 0;
    const std::uint32_t compare = state_.render_states[rs_z_func];
    const bool always_passes = compare == compare_less_equal || compare == compare_always;
    enable(GL_DEPTH_TEST, depth && !(depth_at_far && !writes_depth && always_passes));

    const bool has_normal = (fvf & fvf_normal) != 0;
    const bool has_colour = (fvf & fvf_diffuse) != 0;
    const bool lighting = state_.render_states[rs_lighting] != 0;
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
    if (points)
        glPointSize(state_.point_size);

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
    const bool point_sprites = points && state_.render_states[rs_point_sprite_enable] != 0;
    enable(GL_POINT_SPRITE, point_sprites);
    if ((fvf & fvf_tex1) != 0 || user_vertices == 0) {
        apply_stages((fvf & fvf_tex1) != 0, base + offset, stride, point_sprites);
        return;
    }
    // Absent coordinates read as (0, 0). Handed over as an array, as the
    // textured draws around them hand theirs, they spare the driver turning
    // its coordinate input off and on again for a frame's small untextured
    // draw, which costs it more than these few bytes.
    zero_coordinates_.resize(std::max<std::size_t>(zero_coordinates_.size(), 2 * std::size_t{user_vertices}));
    apply_stages(true, zero_coordinates_.data(), 2 * sizeof(float), point_sprites);
}

FrameRecord GlDevice::new_draw(FrameRecord::Kind kind, bool points)
{
    FrameRecord record = frame_.spare();
    record.head.kind = kind;
    record.head.points = points ? 1 : 0;
    record.head.depth_at_far = depth_at_far_ ? 1 : 0;
    record.state = state_;
    record.textures = textures_;
    for (int stage = 0; stage < stages; ++stage) {
        if (state_.stage_states[static_cast<std::size_t>(stage)][tss_color_op] == top_disable)
            break;
        const GlTextureObject* texture = stage_texture(stage);
        record.head.textures[static_cast<std::size_t>(stage)] = {texture->id(), texture->version()};
    }
    if (state_.render_states[rs_z_enable] != 0 && state_.render_states[rs_z_write_enable] != 0)
        depth_at_far_ = false;
    return record;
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
    const std::uint8_t* first = stream_->bytes().data() + stream_offset_ + std::size_t{start_vertex} * stream_stride_;
    if (points && (state_.fvf & fvf_psize)) {
        // One size for the whole draw: fixed function has no size per point.
        float size = 1;
        std::memcpy(&size, first + 12, 4);
        state_.point_size = std::max(size, 1.0f);
    }
    FrameRecord record = new_draw(FrameRecord::arrays, points);
    record.head.count = static_cast<std::uint32_t>(vertices);
    record.head.stride = stream_stride_;
    record.head.blending =
        needs_blending(state_.fvf, first, static_cast<std::uint32_t>(vertices), stream_stride_) ? 1 : 0;
    record.vertices.assign(first, first + vertices * stream_stride_);
    return submit(std::move(record));
}

HResult GlDevice::draw_indexed_primitive(PrimitiveType type, std::int32_t base_vertex, std::uint32_t min_index,
                                         std::uint32_t vertex_count, std::uint32_t start_index,
                                         std::uint32_t primitive_count)
{
    if (stream_ == nullptr || indices_ == nullptr || type != primitive_triangle_list || base_vertex < 0 ||
        stream_stride_ == 0)
        return invalid_call;
    const std::uint32_t index_size = indices_->index_size();
    const std::uint64_t index_end = (std::uint64_t{start_index} + std::uint64_t{primitive_count} * 3) * index_size;
    const std::uint64_t vertex_end =
        stream_offset_ + (std::uint64_t(base_vertex) + min_index + vertex_count) * stream_stride_;
    if (index_end > indices_->bytes().size() || vertex_end > stream_->bytes().size())
        return invalid_call;
    if (primitive_count == 0 || vertex_count == 0)
        return ok;
    // The record keeps the vertices from the lowest index named to the
    // highest, and the indices counted from there.
    const std::uint8_t* index_bytes = indices_->bytes().data() + std::size_t{start_index} * index_size;
    const std::uint32_t count = primitive_count * 3;
    std::vector<std::uint32_t> indices(count);
    std::uint64_t low = min_index;
    std::uint64_t high = std::uint64_t{min_index} + vertex_count;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(&indices[i], index_bytes + std::size_t{i} * index_size, index_size);
        low = std::min<std::uint64_t>(low, indices[i]);
        high = std::max<std::uint64_t>(high, std::uint64_t{indices[i]} + 1);
    }
    const std::uint64_t first = stream_offset_ + std::uint64_t(base_vertex) * stream_stride_;
    // An index past the buffer would read what is not the draw's.
    if (first + high * stream_stride_ > stream_->bytes().size())
        return invalid_call;
    const std::uint8_t* vertices = stream_->bytes().data() + first;
    FrameRecord record = new_draw(FrameRecord::indexed, false);
    record.head.count = count;
    record.head.stride = stream_stride_;
    record.head.index_size = index_size;
    record.head.min_index = static_cast<std::uint32_t>(min_index - low);
    record.head.vertex_count = vertex_count;
    record.head.blending =
        needs_blending(state_.fvf, vertices + std::size_t{min_index} * stream_stride_, vertex_count, stream_stride_)
            ? 1
            : 0;
    record.vertices.assign(vertices + low * stream_stride_, vertices + high * stream_stride_);
    record.indices.resize(std::size_t{count} * index_size);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t index = static_cast<std::uint32_t>(indices[i] - low);
        std::memcpy(record.indices.data() + std::size_t{i} * index_size, &index, index_size);
    }
    return submit(std::move(record));
}

HResult GlDevice::draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                                    std::uint32_t stride)
{
    if (vertices == nullptr || stride == 0)
        return invalid_call;
    const bool points = type == primitive_point_list;
    const std::uint32_t count = points ? primitive_count : primitive_count * 3;
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    HResult result = ok;
    if (count > 0) {
        FrameRecord record = new_draw(FrameRecord::arrays, points);
        record.head.count = count;
        record.head.stride = stride;
        record.head.user_vertices = count;
        record.head.blending = needs_blending(state_.fvf, bytes, count, stride) ? 1 : 0;
        record.vertices.assign(bytes, bytes + std::size_t{count} * stride);
        result = submit(std::move(record));
    }
    // As Direct3D does after a draw from user memory.
    stream_.reset();
    stream_stride_ = 0;
    return result;
}

} // namespace norv::platform::d3d9
