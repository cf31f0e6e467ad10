// The device's resources: vertex and index buffers and textures in their
// pools, and the mip levels made from one.

#include "d3d9/gl_device.h"

namespace norv::platform::d3d9 {

// Makes the device's buffers and textures, checking each request first and answering null for what
// it cannot serve. Every object gets shared_, and with it the context and the callbacks that flush
// waiting records. Zero sizes are refused throughout, while zero levels ask for the full mip
// chain. filter_texture() later passes the making of levels on to the texture itself.
std::shared_ptr<VertexBuffer> GlDevice::create_vertex_buffer(std::uint32_t length, std::uint32_t, std::uint32_t,
                                                             Pool pool)
{
    if (length == 0)
        return nullptr;
    return std::make_shared<GlVertexBuffer>(shared_, length, pool);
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
    // gl_format() serves only as the test that OpenGL has a match for the format; the texture is
    // given the Direct3D format.
    if (width == 0 || height == 0 || width > max_texture_size_ || height > max_texture_size_ ||
        !gl_format(format, gl))
        return nullptr;
    const std::uint32_t chain = full_chain_levels(width, height);
    // With a full chain of 9 levels, a request for 0 gives 9, 4 gives 4 and 10 is refused.
    if (levels > chain)
        return nullptr;
    const bool render_target = (usage & usage_render_target) != 0;
    // The same two colour formats as create_render_target(), and only in the default pool.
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
    // Automatic mip levels take the whole chain even when fewer were asked for: 1 level on a chain
    // of 9 becomes 9.
    return std::make_shared<GlCubeTexture>(shared_, edge, automatic || levels == 0 ? chain : levels, automatic,
                                           format, pool);
}

HResult GlDevice::filter_texture(const std::shared_ptr<BaseTexture>& texture, std::uint32_t source_level)
{
    // The casts find the texture's kind. A null texture fails both and ends in invalid_call.
    if (auto* plain = dynamic_cast<GlTexture*>(texture.get()))
        return plain->filter(source_level);
    if (auto* cube = dynamic_cast<GlCubeTexture*>(texture.get()))
        return cube->filter(source_level);
    return invalid_call;
}

} // namespace norv::platform::d3d9
