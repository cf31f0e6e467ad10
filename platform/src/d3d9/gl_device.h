#pragma once
// The device over OpenGL 2.1 fixed function. It keeps the Direct3D state as
// it was set and gives OpenGL what produces Direct3D's pictures: most render
// states at once, matrices, lights and texture stages just before a draw.
// Draws and clears into the back buffer are recorded and wait until the
// frame's pixels are needed (its present, or anything that reads them or
// changes what the records read); then only where the frame differs from the
// last one is drawn, as the back buffer keeps the last frame's picture.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "d3d9/frame_record.h"
#include "d3d9/gl_resources.h"
#include "d3d9/present_pacer.h"
#include "platform/d3d9.h"
#include "platform/d3d9_gl.h"

namespace norv::platform::d3d9 {

class GlDevice : public Device {
public:
    // Null when no context can be made. Headless or without a display the
    // back buffer is an off-screen framebuffer of the window's client size.
    static std::unique_ptr<GlDevice> create(WindowHandle window, PresentParameters& present,
                                            std::uint32_t max_texture_size, bool headless);
    ~GlDevice() override;

    HResult test_cooperative_level() override;
    HResult reset(PresentParameters& present) override;
    HResult begin_scene() override;
    HResult end_scene() override;
    HResult present() override;
    std::uint32_t get_available_texture_mem() override;

    std::shared_ptr<Surface> get_render_target(int index) override;
    std::shared_ptr<Surface> get_depth_stencil_surface() override;
    HResult set_render_target(int index, const std::shared_ptr<Surface>& surface) override;
    HResult set_depth_stencil_surface(const std::shared_ptr<Surface>& surface) override;
    std::shared_ptr<Surface> create_render_target(std::uint32_t width, std::uint32_t height, Format format,
                                                  std::int32_t multi_sample, std::uint32_t quality,
                                                  bool lockable) override;

    HResult clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    HResult set_viewport(const Viewport& viewport) override;
    HResult set_transform(TransformState state, const Matrix& matrix) override;
    HResult set_render_state(RenderState state, std::uint32_t value) override;
    HResult set_sampler_state(std::uint32_t sampler, SamplerState state, std::uint32_t value) override;
    HResult set_texture_stage_state(std::uint32_t stage, TextureStageState state, std::uint32_t value) override;
    HResult set_texture(std::uint32_t stage, const std::shared_ptr<BaseTexture>& texture) override;
    HResult set_material(const Material& material) override;
    HResult set_light(std::uint32_t index, const Light& light) override;
    HResult light_enable(std::uint32_t index, bool enable) override;

    HResult set_fvf(std::uint32_t fvf) override;
    HResult set_stream_source(std::uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                              std::uint32_t offset, std::uint32_t stride) override;
    HResult set_indices(const std::shared_ptr<IndexBuffer>& buffer) override;
    HResult draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t count) override;
    HResult draw_indexed_primitive(PrimitiveType type, std::int32_t base_vertex, std::uint32_t min_index,
                                   std::uint32_t vertex_count, std::uint32_t start_index,
                                   std::uint32_t primitive_count) override;
    HResult draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void* vertices,
                              std::uint32_t stride) override;

    std::shared_ptr<VertexBuffer> create_vertex_buffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                                       Pool pool) override;
    std::shared_ptr<IndexBuffer> create_index_buffer(std::uint32_t length, std::uint32_t usage, Format format,
                                                     Pool pool) override;
    std::shared_ptr<Texture> create_texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                            std::uint32_t usage, Format format, Pool pool) override;
    std::shared_ptr<CubeTexture> create_cube_texture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                                     Format format, Pool pool) override;
    HResult filter_texture(const std::shared_ptr<BaseTexture>& texture, std::uint32_t source_level) override;

    void lose_device() override;

    // The back buffer as R, G, B, A bytes, rows top first.
    void read_back_buffer(int& width, int& height, std::vector<std::uint8_t>& pixels);
    const RedrawCounts& redraw_counts() const { return redraw_counts_; }

private:
    static constexpr int stages = 8;
    enum class Lost { no, lost, not_reset };

    GlDevice() = default;

    // The window's drawable (or client) size.
    void client_size(std::uint32_t& width, std::uint32_t& height) const;
    // Direct3D's state after creation and after every reset.
    void set_defaults();
    // As Direct3D 9 by default, a present waits for the display's refresh:
    // the driver's, or a sleep where it cannot wait, unless nobody watches
    // (a device that draws off screen on purpose, a run on a fake clock).
    void keep_to_refresh();
    void apply_viewport();
    // What set_render_state hands OpenGL at once for the state.
    void apply_render_state(RenderState state);
    void apply_material();
    // Everything of state_ OpenGL keeps between draws.
    void apply_fixed_states();
    void apply_blend();
    // Whether blending can change what the draw writes: it is on, and the
    // draw's alpha may be below 1 or its factors keep some of the target.
    // vertices are the draw's own, count of them at stride bytes.
    bool needs_blending(std::uint32_t fvf, const std::uint8_t* vertices, std::uint32_t count,
                        std::uint32_t stride) const;
    // The stages' alpha is 1 wherever the diffuse alpha is (diffuse_one) or
    // is not.
    bool stages_leave_alpha_one(bool diffuse_one) const;
    void apply_alpha_test();
    // Everything a draw needs that waits for it. base is the first vertex;
    // user_vertices counts the vertices of a draw given from user memory, 0
    // for a draw from a buffer. depth_at_far: depth_at_far_ before the draw.
    void prepare_draw(std::uint32_t fvf, const std::uint8_t* base, std::uint32_t stride, bool points, bool blending,
                      bool depth_at_far, std::uint32_t user_vertices);
    // A draw's record with the state and textures it reads now.
    FrameRecord new_draw(FrameRecord::Kind kind, bool points);
    // Into the back buffer a record waits, or is drawn at once once the
    // frame's pixels were needed; into any other target it is drawn at once.
    HResult submit(FrameRecord record);
    // Draws the record with the state it holds (state_ for a clear), only
    // within clip.
    void draw_record(const FrameRecord& record, const PixelRect& clip);
    // Draws the waiting records where the back buffer needs them: for what
    // reads it or changes what they read.
    void flush();
    void rasterise(const std::vector<PixelRect>& damage);
    PixelRect target_rect() const;
    void apply_matrices();
    void apply_lights();
    // The units the stages use; returns their count.
    int apply_stages(bool has_texture_coordinates, const void* coordinates, std::uint32_t stride,
                     bool point_sprites);
    void apply_sampler(int stage, GlTextureObject& texture);
    // The stage multiplies what comes before by white in colour and alpha.
    bool is_identity(const std::array<std::uint32_t, 33>& state, const GlTextureObject& texture) const;
    GlTextureObject* stage_texture(int stage) const;

    std::shared_ptr<GlShared> shared_;
    WindowHandle window_ = nullptr;
    bool headless_ = false;
    PresentPacer pacer_;
    std::uint32_t max_texture_size_ = 0;
    Lost lost_ = Lost::no;
    bool in_scene_ = false;

    std::shared_ptr<GlTargetSurface> back_buffer_;
    std::shared_ptr<GlSurface> depth_surface_;
    std::shared_ptr<GlSurface> render_target_;
    std::shared_ptr<Surface> depth_stencil_;

    DrawState state_;
    std::array<std::shared_ptr<BaseTexture>, stages> textures_;
    bool lights_dirty_ = true;

    std::shared_ptr<GlVertexBuffer> stream_;
    std::uint32_t stream_offset_ = 0;
    std::uint32_t stream_stride_ = 0;
    std::shared_ptr<GlIndexBuffer> indices_;
    int units_in_use_ = 0;
    // Texture coordinates (0, 0), a pair a vertex, for draws from user memory
    // whose format has none; grown to the largest such draw.
    std::vector<float> zero_coordinates_;
    // Since the last full clear of depth to the far value nothing wrote depth.
    bool depth_at_far_ = false;
    // Bound where a stage takes its argument from a texture it does not have.
    std::unique_ptr<GlTexture> white_;
    FrameRecords frame_;
    RedrawCounts redraw_counts_;
    bool redrawn_ = false;
};

} // namespace norv::platform::d3d9
