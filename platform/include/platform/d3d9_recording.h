#pragma once
// A Direct3D 9-shaped runtime that draws nothing: every device call is kept
// as a line of text, in order, and what the runtime answers is scripted
// (adapters, capabilities, display modes, failures). Buffers and textures
// keep their memory, so uploads can be read back, and a reset refuses while
// default-pool objects live, as on the real runtime. For tests.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

struct RecordingScript {
    struct Adapter {
        Caps caps;
        std::string description;
        // GetDeviceCaps fails for the adapter.
        bool caps_fail = false;
        std::vector<DisplayMode> modes;
        Format display_format = format_x8r8g8b8;
        // GetAdapterIdentifier fails for the adapter.
        bool description_fails = false;
    };
    std::vector<Adapter> adapters;
    // Display / back-buffer pairs CheckDeviceType accepts.
    std::set<std::pair<Format, Format>> device_types = {{format_x8r8g8b8, format_a8r8g8b8},
                                                        {format_x8r8g8b8, format_x8r8g8b8}};
    // Formats CheckDeviceFormat accepts with usage 0, and as render targets.
    std::set<Format> texture_formats = {format_a8r8g8b8, format_x8r8g8b8, format_a4r4g4b4,
                                        format_a1r5g5b5, format_x1r5g5b5, format_r5g6b5};
    std::set<Format> cube_texture_formats = {format_a8r8g8b8, format_x8r8g8b8, format_a4r4g4b4,
                                             format_a1r5g5b5, format_x1r5g5b5, format_r5g6b5};
    std::set<Format> render_target_formats = {format_x8r8g8b8, format_a8r8g8b8};
    std::set<Format> depth_formats = {format_d24x8, format_d24s8};
    // Multisample counts accepted besides 0.
    std::set<std::int32_t> multi_samples;
    // CreateDevice fails for these vertex-processing flags.
    std::set<std::uint32_t> failing_create_flags;
    // Texture creation succeeds only for these level counts (empty: any).
    std::set<std::uint32_t> cube_levels_accepted;
    bool cube_auto_mipmaps_accepted = true;
    bool textures_fail = false;
    bool reset_fails = false;
    bool present_fails = false;
    bool begin_scene_fails = false;
    std::uint32_t texture_memory = 64u * 1024 * 1024;
};

class RecordingDevice;

class RecordingRuntime : public Runtime {
public:
    explicit RecordingRuntime(RecordingScript script);

    int get_adapter_count() override;
    HResult get_device_caps(int adapter, Caps& caps) override;
    HResult get_adapter_description(int adapter, std::string& description) override;
    HResult get_adapter_display_mode(int adapter, DisplayMode& mode) override;
    int get_adapter_mode_count(int adapter, Format format) override;
    HResult enum_adapter_modes(int adapter, Format format, int index, DisplayMode& mode) override;
    HResult check_device_type(int adapter, Format display, Format back_buffer, bool windowed) override;
    HResult check_device_format(int adapter, Format display, std::uint32_t usage, ResourceType type,
                                Format format) override;
    HResult check_depth_stencil_match(int adapter, Format display, Format render_target, Format depth) override;
    HResult check_device_multi_sample_type(int adapter, Format format, bool windowed,
                                           std::int32_t samples) override;
    std::unique_ptr<Device> create_device(int adapter, WindowHandle window, std::uint32_t flags,
                                          PresentParameters& present) override;

    RecordingScript& script() { return script_; }
    // Every device call of every device made, in order.
    std::vector<std::string>& calls() { return *calls_; }
    // The device made last; null before.
    RecordingDevice* device() const { return device_; }

private:
    RecordingScript script_;
    std::shared_ptr<std::vector<std::string>> calls_;
    RecordingDevice* device_ = nullptr;
};

// The module: present or not, with or without the entry point.
class RecordingModule : public RuntimeModule {
public:
    RecordingModule(bool has_entry_point, std::unique_ptr<RecordingRuntime> runtime);
    bool has_entry_point() override { return has_entry_point_; }
    std::unique_ptr<Runtime> create(int sdk_version) override;

private:
    bool has_entry_point_;
    std::unique_ptr<RecordingRuntime> runtime_;
};

struct RecordingState;

class RecordingDevice : public Device {
public:
    RecordingDevice(std::shared_ptr<std::vector<std::string>> calls, const RecordingScript& script);
    ~RecordingDevice() override;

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

    // The script the device answers from, changeable while it lives.
    RecordingScript& script() { return script_; }
    // Live default-pool objects.
    int default_pool_objects() const;
    // What is set now.
    const std::shared_ptr<BaseTexture>& texture(int stage) const;
    const std::shared_ptr<VertexBuffer>& stream() const;
    // The memory of a buffer the device made; empty for another.
    static std::vector<std::uint8_t> bytes_of(const Resource& buffer);

private:
    void record(const std::string& call);

    std::shared_ptr<std::vector<std::string>> calls_;
    RecordingScript script_;
    std::shared_ptr<RecordingState> state_;
};

// The names the recording uses for values, for tests that build expected
// lines: "ZWRITEENABLE", "D3DFMT_A8R8G8B8", ...
std::string render_state_name(RenderState state);
std::string format_name(Format format);

} // namespace norv::platform::d3d9
