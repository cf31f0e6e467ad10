#pragma once
// The OpenGL objects behind the runtime's textures and surfaces, and the
// buffers, which live on the CPU only: draws take copies of what they use.
// Every texture keeps its memory on the CPU as well: locks hand it out and
// unlocks upload it. Default-pool objects are counted, so a reset can refuse
// while any lives, as Direct3D does.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "d3d9/gl.h"
#include "d3d9/gl_context.h"
#include "d3d9/pixels.h"
#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

class GlSurface;

// What a device's objects share: the context their names live in, the
// count of live default-pool objects, and what the device must do first
// while it holds draws back: before a surface's pixels are read, and
// before a texture's content changes (given its id).
struct GlShared {
    std::unique_ptr<GlContext> context;
    int default_pool_objects = 0;
    std::function<void(const GlSurface&)> before_read;
    std::function<void(std::uint64_t)> before_change;
};

// A texture's content version, shared with the surface that draws into it.
struct ContentVersion {
    std::uint64_t value = 0;
};

// Remembers the context current when the object made its names. A name
// means another object in any other context, so the names are deleted only
// while their own context is current; a context that goes frees its names
// itself.
class ContextBound {
protected:
    ContextBound() : context_(GlContext::current_serial()) {}
    bool in_own_context() const { return GlContext::current_serial() == context_; }

private:
    std::uint64_t context_;
};

class PoolEntry {
public:
    PoolEntry(std::shared_ptr<GlShared> shared, Pool pool);
    ~PoolEntry();
    PoolEntry(const PoolEntry&) = delete;
    PoolEntry& operator=(const PoolEntry&) = delete;

protected:
    std::shared_ptr<GlShared> shared_;
    Pool pool_;
};

// GL_BGRA-shaped upload parameters of a colour format.
struct GlFormat {
    GLint internal_format;
    GLenum format;
    GLenum type;
};
// False for a format OpenGL is not given.
bool gl_format(Format format, GlFormat& result);

// A buffer of either kind.
template <class Interface>
class GlBuffer : private PoolEntry, public Interface {
public:
    GlBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, Pool pool);
    HResult lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override;
    HResult unlock() override { return ok; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

using GlVertexBuffer = GlBuffer<VertexBuffer>;

class GlIndexBuffer : public GlBuffer<IndexBuffer> {
public:
    GlIndexBuffer(std::shared_ptr<GlShared> shared, std::uint32_t length, Format format, Pool pool);

    std::uint32_t index_size() const { return index_size_; }

private:
    std::uint32_t index_size_;
};

// Something to draw into: a framebuffer object (0: the window's).
class GlSurface : public Surface {
public:
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Rows lie top first, as in Direct3D and in texture memory, so OpenGL
    // draws every target upside down.
    GLuint framebuffer = 0;
    bool has_depth = false;
    // The texture drawn into; null for a target of its own.
    std::shared_ptr<ContentVersion> content;

    // Reads the pixels back; the memory stays until the next lock.
    HResult lock_rect(LockedRect& locked, std::uint32_t flags) override;
    HResult unlock_rect() override { return ok; }

private:
    std::vector<std::uint8_t> read_;
};

// A framebuffer with its own colour and depth storage.
class GlTargetSurface : private PoolEntry, private ContextBound, public GlSurface {
public:
    GlTargetSurface(std::shared_ptr<GlShared> shared, std::uint32_t width, std::uint32_t height, bool depth,
                    Pool pool);
    ~GlTargetSurface() override;
    HResult lock_rect(LockedRect& locked, std::uint32_t flags) override;
    // The back buffer keeps its name across resizes.
    void resize(std::uint32_t width, std::uint32_t height);

private:
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    bool wants_depth_;
};

// The names a texture face needs to be drawn into.
class GlTextureTargetSurface : private ContextBound, public GlSurface {
public:
    GlTextureTargetSurface(GLuint texture, std::uint32_t width, std::uint32_t height,
                           std::shared_ptr<ContentVersion> content);
    ~GlTextureTargetSurface() override;

private:
    GLuint depth_ = 0;
};

class GlTextureObject : private ContextBound {
public:
    GlTextureObject(GLenum target, Format format, std::uint32_t levels);
    ~GlTextureObject();
    GlTextureObject(const GlTextureObject&) = delete;
    GlTextureObject& operator=(const GlTextureObject&) = delete;

    GLenum target() const { return target_; }
    GLuint name() const { return name_; }
    std::uint32_t levels() const { return levels_; }
    // Numbered from 1, never reused.
    std::uint64_t id() const { return id_; }
    // Grows with every change of the content.
    std::uint64_t version() const { return version_->value; }
    // Sampler values last written to the object, so a bind writes only changes.
    std::uint32_t applied_sampler[4] = {0, 0, 0, 0};
    // Every texel of the largest level is opaque white.
    bool all_white = false;
    // Every texel of every level reads alpha 1, so that a draw of it may
    // leave blending off; a texture drawn into never counts.
    bool opaque = false;

protected:
    // Uploads a level of a face (face_target: the 2-D target or a cube face).
    void upload(GLenum face_target, std::uint32_t level, const LevelMemory& memory, bool allocate);
    // Before the content changes.
    void changing(const GlShared& shared);

    GLenum target_;
    Format format_;
    GlFormat gl_;
    GLuint name_ = 0;
    std::uint32_t levels_;
    std::shared_ptr<ContentVersion> version_ = std::make_shared<ContentVersion>();

private:
    std::uint64_t id_ = ++last_id_;
    static inline std::uint64_t last_id_ = 0;
};

class GlTexture : private PoolEntry, public Texture, public GlTextureObject {
public:
    GlTexture(std::shared_ptr<GlShared> shared, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
              std::uint32_t usage, Format format, Pool pool);
    std::uint32_t get_level_count() const override { return levels_; }
    HResult lock_rect(std::uint32_t level, LockedRect& locked, std::uint32_t flags) override;
    HResult unlock_rect(std::uint32_t level) override;
    std::shared_ptr<Surface> get_surface_level(std::uint32_t level) override;

    HResult filter(std::uint32_t source_level);

private:
    // Notes whether the level, as just uploaded, is opaque.
    void note_opacity(std::uint32_t level);

    std::vector<LevelMemory> memory_;
    std::vector<bool> opaque_levels_;
    bool render_target_;
    std::shared_ptr<GlTextureTargetSurface> surface_;
};

class GlCubeTexture : private PoolEntry,
                      public CubeTexture,
                      public GlTextureObject,
                      public std::enable_shared_from_this<GlCubeTexture> {
public:
    GlCubeTexture(std::shared_ptr<GlShared> shared, std::uint32_t edge, std::uint32_t levels, bool auto_mipmaps,
                  Format format, Pool pool);
    std::uint32_t get_level_count() const override { return auto_mipmaps_ ? 1 : levels_; }
    std::shared_ptr<Surface> get_cube_map_surface(int face, std::uint32_t level) override;

    HResult filter(std::uint32_t source_level);
    // Uploads a face level, and with automatic mipmaps the levels below it.
    void unlock_face(int face, std::uint32_t level);

private:
    // memory_[face * levels + level]
    std::vector<LevelMemory> memory_;
    bool auto_mipmaps_;
};

} // namespace norv::platform::d3d9
