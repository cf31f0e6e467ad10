/*
 * Holds the OpenGL objects behind Direct3D's buffers, surfaces and textures, with copies in system
 * memory for callers to lock. Buffers live in that memory alone, and draws copy their vertices and
 * indices out of it. A texture lock hands out the level's memory, and the unlock announces the
 * change, uploads the level and, where needed, refreshes what is derived from it. Target surfaces
 * work the other way: their pixels live in OpenGL and a lock reads them back. Code that binds a
 * framebuffer here restores the previous one, while texture and renderbuffer bindings are left at
 * 0.
 */
#include "d3d9/gl_resources.h"

#include <algorithm>
#include <utility>

namespace norv::platform::d3d9 {

// Counts the live objects of the default pool in the shared block. The body must use shared_, as
// the parameter is empty after the move. Holding the pointer keeps the counter alive until the
// destructor has taken the object off again.
PoolEntry::PoolEntry(std::shared_ptr<GlShared> shared, Pool pool) : shared_(std::move(shared)), pool_(pool)
{
    if (pool_ == pool_default)
        ++shared_->default_pool_objects;
}

PoolEntry::~PoolEntry()
{
    if (pool_ == pool_default)
        --shared_->default_pool_objects;
}

// Finds the internal format, channel order and component type for a Direct3D format. An
// unsupported one returns false and leaves the result untouched. The X formats get an internal
// format without alpha, so they sample with alpha 1 whatever their unused bits hold.
bool gl_format(Format format, GlFormat& result)
{
    switch (format) {
    case format_a8r8g8b8:
        result = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case format_x8r8g8b8:
        result = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case format_r5g6b5:
        // The packed type puts the first channel in the highest bits, so red comes first here. The
        // _REV types below start from the lowest bits, which is why they pair with GL_BGRA: blue
        // lowest, alpha on top.
        result = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case format_a1r5g5b5:
        result = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    case format_x1r5g5b5:
        result = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    case format_a4r4g4b4:
        result = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        return true;
    default:
        return false;
    }
}

// Buffers

template <class Interface>
GlBuffer<Interface>::GlBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, Pool pool)
    : PoolEntry(std::move(shared), pool), bytes_(length)
{
}

// Gives a pointer straight into bytes_, so writes need no later upload. Draws already recorded
// hold their own copies and don't see them.
template <class Interface>
HResult GlBuffer<Interface>::lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t)
{
    // Subtracting, where offset + size could wrap in 32 bits, keeps a huge size from slipping
    // through. With 100 bytes and offset 90, size 10 passes and 11 is refused.
    if (offset > bytes_.size() || size > bytes_.size() - offset)
        return invalid_call;
    data = bytes_.data() + offset;
    return ok;
}

// The template's members are defined in this source file, so the two kinds in use have to be
// instantiated here for other files to link against them.
template class GlBuffer<VertexBuffer>;
template class GlBuffer<IndexBuffer>;

// Any format other than format_index32 counts as 16-bit indices.
GlIndexBuffer::GlIndexBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, Format format, Pool pool)
    : GlBuffer<IndexBuffer>(std::move(shared), length, pool), index_size_(format == format_index32 ? 4 : 2)
{
}

// Surfaces

HResult GlSurface::lock_rect(LockedRect& locked, std::uint32_t)
{
    // The pixels go into read_, so the pointer handed out holds only until the next lock of this
    // surface, and writes through it never reach the framebuffer. Rows need no flipping, as
    // targets are drawn top row first.
    read_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE,
                 read_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Four bytes a pixel without padding: a width of 640 gives a pitch of 2560.
    locked.pitch = static_cast<std::int32_t>(width * 4);
    locked.bits = read_.data();
    return ok;
}

// Only makes the names; resize gives them storage and attaches them, and can do so again later
// under the same names.
GlTargetSurface::GlTargetSurface(std::shared_ptr<GlShared> shared, std::uint32_t w, std::uint32_t h, bool depth,
                                 Pool pool)
    : PoolEntry(std::move(shared), pool), wants_depth_(depth)
{
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour_);
    if (wants_depth_)
        glGenRenderbuffers(1, &depth_);
    has_depth = wants_depth_;
    resize(w, h);
}

// The hook runs before the pixels are read, so whatever it still has to do to this surface shows
// in the result.
HResult GlTargetSurface::lock_rect(LockedRect& locked, std::uint32_t flags)
{
    if (shared_->before_read)
        shared_->before_read(*this);
    return GlSurface::lock_rect(locked, flags);
}

// OpenGL names mean something only in the context that made them. Deleting them elsewhere could
// destroy an unrelated object with the same number, so they are left alone then.
GlTargetSurface::~GlTargetSurface()
{
    if (!in_own_context())
        return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0)
        glDeleteRenderbuffers(1, &depth_);
}

// New storage replaces the old under the same renderbuffer names, so the framebuffer name stays
// valid but the earlier pixels and depth are lost.
void GlTargetSurface::resize(std::uint32_t w, std::uint32_t h)
{
    width = w;
    height = h;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (wants_depth_) {
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(w),
                              static_cast<GLsizei>(h));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Wraps level 0 of a texture in a framebuffer, so that drawing to the surface fills the texture
// directly. The texture name is borrowed and the destructor leaves it alone; the framebuffer and
// the depth buffer are the surface's own.
GlTextureTargetSurface::GlTextureTargetSurface(GLuint texture, std::uint32_t w, std::uint32_t h,
                                               std::shared_ptr<ContentVersion> version)
{
    // The same counter object as the texture's version_, so a change counted through either is
    // seen by both.
    content = std::move(version);
    width = w;
    height = h;
    has_depth = true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // OpenGL cannot share the back buffer's depth with another framebuffer.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

GlTextureTargetSurface::~GlTextureTargetSurface()
{
    if (!in_own_context())
        return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth_);
}

// Textures

GlTextureObject::GlTextureObject(GLenum target, Format format, std::uint32_t levels)
    : target_(target), format_(format), gl_{}, levels_(levels)
{
    gl_format(format, gl_);
    glGenTextures(1, &name_);
    glBindTexture(target_, name_);
    // Complete with exactly the levels it has, whatever the filter.
    glTexParameteri(target_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    glBindTexture(target_, 0);
}

GlTextureObject::~GlTextureObject()
{
    if (in_own_context())
        glDeleteTextures(1, &name_);
}

// Must come before the texture's new contents are uploaded: the hook gets its chance while OpenGL
// still holds the old ones. The version then moves on, so a record that noted the earlier id and
// version can be told from the new contents.
void GlTextureObject::changing(const GlShared& shared)
{
    if (shared.before_change)
        shared.before_change(id_);
    ++version_->value;
}

// Sends one whole level from memory. The first upload of a level has to allocate it; later ones
// replace the pixels in storage of the same size. For a cube, face_target names the face while the
// binding uses target_.
void GlTextureObject::upload(GLenum face_target, std::uint32_t level, const LevelMemory& memory, bool allocate)
{
    glBindTexture(target_, name_);
    // Tells OpenGL that rows follow each other without padding. At its default alignment of 4, a
    // row of three 16-bit pixels, 6 bytes, would be read as 8 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLsizei w = static_cast<GLsizei>(memory.width);
    const GLsizei h = static_cast<GLsizei>(memory.height);
    if (allocate)
        glTexImage2D(face_target, static_cast<GLint>(level), gl_.internal_format, w, h, 0, gl_.format, gl_.type,
                     memory.bytes.data());
    else
        glTexSubImage2D(face_target, static_cast<GLint>(level), 0, 0, w, h, gl_.format, gl_.type,
                        memory.bytes.data());
    glBindTexture(target_, 0);
}

GlTexture::GlTexture(std::shared_ptr<GlShared> shared, std::uint32_t width, std::uint32_t height,
                     std::uint32_t levels, std::uint32_t usage, Format format, Pool pool)
    : PoolEntry(std::move(shared), pool), GlTextureObject(GL_TEXTURE_2D, format, levels),
      render_target_((usage & usage_render_target) != 0)
{
    // Each level's memory is made and uploaded at once, which defines the full chain. The opacity
    // entry is pushed before note_opacity writes to it by index.
    for (std::uint32_t level = 0; level < levels_; ++level) {
        memory_.emplace_back(level_size(width, level), level_size(height, level), format);
        upload(GL_TEXTURE_2D, level, memory_.back(), true);
        opaque_levels_.push_back(false);
        note_opacity(level);
    }
}

// The texture counts as opaque only when every level is, since a minified draw may sample any of
// them. A render target never does, because drawing changes its pixels without passing through
// here.
void GlTexture::note_opacity(std::uint32_t level)
{
    opaque_levels_[level] = is_opaque(format_, memory_[level]);
    opaque = !render_target_ && std::find(opaque_levels_.begin(), opaque_levels_.end(), false) == opaque_levels_.end();
}

// The lock shows the level as last written or filtered, and OpenGL sees changes only at
// unlock_rect. Render targets are refused, as their memory doesn't follow what is drawn.
HResult GlTexture::lock_rect(std::uint32_t level, LockedRect& locked, std::uint32_t)
{
    if (level >= levels_ || render_target_)
        return invalid_call;
    locked.pitch = memory_[level].pitch;
    locked.bits = memory_[level].bytes.data();
    return ok;
}

HResult GlTexture::unlock_rect(std::uint32_t level)
{
    if (level >= levels_ || render_target_)
        return invalid_call;
    changing(*shared_);
    upload(GL_TEXTURE_2D, level, memory_[level], false);
    note_opacity(level);
    // Only level 0 decides all_white. Every byte being 0xff means white with full alpha in this
    // format; the flag stays false for others.
    if (level == 0) {
        const std::vector<std::uint8_t>& bytes = memory_[0].bytes;
        all_white = format_ == format_a8r8g8b8 &&
                    std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0xff; });
    }
    return ok;
}

// Made at the first request and then kept, so repeated calls return the same surface with one
// framebuffer and one depth buffer.
std::shared_ptr<Surface> GlTexture::get_surface_level(std::uint32_t level)
{
    if (!render_target_ || level != 0)
        return nullptr;
    if (surface_ == nullptr)
        surface_ = std::make_shared<GlTextureTargetSurface>(name_, memory_[0].width, memory_[0].height, version_);
    return surface_;
}

// Rebuilds the levels below the source, each from the one just before it, so the order from large
// to small matters. The source itself is untouched, and from the last level there is nothing to
// rebuild.
HResult GlTexture::filter(std::uint32_t source_level)
{
    if (source_level >= levels_)
        return invalid_call;
    changing(*shared_);
    for (std::uint32_t level = source_level + 1; level < levels_; ++level) {
        box_filter(format_, memory_[level - 1], memory_[level]);
        upload(GL_TEXTURE_2D, level, memory_[level], false);
        note_opacity(level);
    }
    return ok;
}

namespace {

// One level of one cube face, locked in place in the cube's memory; unlocking passes the upload on
// to the cube. The shared pointer keeps the cube alive, and with it the memory that memory_ refers
// to. That reference also needs the cube's vector never to grow after construction.
class GlCubeFaceSurface : public Surface {
public:
    GlCubeFaceSurface(std::shared_ptr<GlCubeTexture> texture, int face, std::uint32_t level, LevelMemory& memory)
        : texture_(std::move(texture)), face_(face), level_(level), memory_(memory)
    {
    }
    HResult lock_rect(LockedRect& locked, std::uint32_t) override
    {
        locked.pitch = memory_.pitch;
        locked.bits = memory_.bytes.data();
        return ok;
    }
    HResult unlock_rect() override
    {
        texture_->unlock_face(face_, level_);
        return ok;
    }

private:
    std::shared_ptr<GlCubeTexture> texture_;
    int face_;
    std::uint32_t level_;
    LevelMemory& memory_;
};

// OpenGL numbers the six face targets consecutively from positive X, in the same order as
// Direct3D's faces: face 3 is negative Y.
GLenum face_target(int face)
{
    return static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
}

} // namespace

GlCubeTexture::GlCubeTexture(std::shared_ptr<GlShared> shared, std::uint32_t edge, std::uint32_t levels,
                             bool auto_mipmaps, Format format, Pool pool)
    : PoolEntry(std::move(shared), pool), GlTextureObject(GL_TEXTURE_CUBE_MAP, format, levels),
      auto_mipmaps_(auto_mipmaps)
{
    // Levels are stored face by face, so a level sits at face * levels_ + level: with 4 levels,
    // level 1 of face 2 is entry 9. The other methods rely on this order.
    for (int face = 0; face < 6; ++face) {
        for (std::uint32_t level = 0; level < levels_; ++level) {
            const std::uint32_t size = level_size(edge, level);
            memory_.emplace_back(size, size, format);
            upload(face_target(face), level, memory_.back(), true);
        }
    }
}

// Each call makes a new surface over the same memory. shared_from_this requires that the cube is
// already owned by a shared pointer.
std::shared_ptr<Surface> GlCubeTexture::get_cube_map_surface(int face, std::uint32_t level)
{
    if (face < 0 || face >= 6 || level >= get_level_count())
        return nullptr;
    return std::make_shared<GlCubeFaceSurface>(shared_from_this(), face, level,
                                               memory_[static_cast<std::size_t>(face) * levels_ + level]);
}

// Uploads the written level and, with automatic mipmaps, rebuilds the smaller levels of this face
// only. One call to changing covers them all, as it precedes the first upload.
void GlCubeTexture::unlock_face(int face, std::uint32_t level)
{
    const std::size_t first = static_cast<std::size_t>(face) * levels_;
    changing(*shared_);
    upload(face_target(face), level, memory_[first + level], false);
    if (!auto_mipmaps_)
        return;
    for (std::uint32_t next = level + 1; next < levels_; ++next) {
        box_filter(format_, memory_[first + next - 1], memory_[first + next]);
        upload(face_target(face), next, memory_[first + next], false);
    }
}

// Faces are filtered separately, without blending across their edges, and the whole cube counts as
// one change.
HResult GlCubeTexture::filter(std::uint32_t source_level)
{
    if (source_level >= levels_)
        return invalid_call;
    changing(*shared_);
    for (int face = 0; face < 6; ++face) {
        const std::size_t first = static_cast<std::size_t>(face) * levels_;
        for (std::uint32_t level = source_level + 1; level < levels_; ++level) {
            box_filter(format_, memory_[first + level - 1], memory_[first + level]);
            upload(face_target(face), level, memory_[first + level], false);
        }
    }
    return ok;
}

} // namespace norv::platform::d3d9
