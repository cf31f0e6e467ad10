#pragma once
// The Direct3D 9 graphics device, one per display adapter: its capability
// flags, driver class and video-mode rows, the formats it picks, setting and
// stopping a mode, the per-frame check that survives lost devices and window
// resizes, presenting, and drawing a render context. It talks to the
// runtime of platform/d3d9.h, never to OpenGL. Main thread only.

#include <array>
#include <list>
#include <map>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_item.h"
#include "platform/d3d9.h"

namespace norv::lib3d::hard::directx8 {

namespace d3d = platform::d3d9;

// Capability names ("device_caps.MaxTextureWidth", ...) to values.
using CapabilityMap = std::map<String, int>;

class FrameWait;
class RenderTarget;
struct DefaultTextures;

class Hardware : public hard::Hardware {
public:
    // Formats for the kind of rows being made, then for the mode set.
    struct Mode {
        bool fullscreen = false;
        int resolution_x = 0;
        int resolution_y = 0;
        d3d::Format back_buffer_format = d3d::format_unknown;
        d3d::Format display_format = d3d::format_unknown;
        d3d::Format render_target_format = d3d::format_unknown;
        d3d::Format depth_format = d3d::format_unknown;
        // One per pixel-format kind 0 to 8; a cube entry of 0: none.
        std::array<d3d::Format, 9> texture_formats{};
        std::array<d3d::Format, 9> cube_texture_formats{};
        std::int32_t multisample = 0;
    };

    // Reads missing capabilities as 0 (inserting them), logs its summary
    // and driver class, and fills its video-mode table.
    Hardware(d3d::Runtime& runtime, int adapter, CapabilityMap& capabilities);
    ~Hardware() override;

    // The back buffer: the client area when the mode was last set or reset.
    int get_width() const override;
    int get_height() const override;
    bool start_scene(double left, double right, double top, double bottom) override;

    bool set_mode(Window& window, const ModeRow& row) override;
    void stop_mode() override;
    bool is_operational() const override;
    String get_description() const override { return description_; }
    String get_driver_name() const override { return driver_name_; }
    int render(RenderContext& context, hard::RenderTarget& target) override;

    using hard::Hardware::create_texture;
    std::unique_ptr<hard::Texture> create_texture(int level_count, int format, int width, int height) override;
    std::unique_ptr<hard::TextureCubic> create_texture_cubic(int level_count, int format, int width,
                                                             int height) override;
    std::unique_ptr<hard::VertexBuffer> create_vertex_buffer(bool dynamic) override;
    std::unique_ptr<hard::IndexBuffer> create_index_buffer() override;
    std::unique_ptr<hard::PointBuffer> create_point_buffer() override;
    std::unique_ptr<hard::RenderTarget> create_render_target(const Atom& name, int width, int height) override;
    hard::Texture* find_render_target_texture(const Atom& name) override;

    bool start_frame() override;
    void end_frame() override;

    // The pixel-format kind of a device format; norv::Gluck for the others.
    static int remap_pictureformat(d3d::Format format);
    // A viewport in target pixels, with the standing transforms and states.
    void set_viewport(int x0, int x1, int y0, int y1);

    // For the device's own objects.
    d3d::Device* get_device() const { return device_.get(); }
    DeviceResource::List& get_resources() { return resources_; }
    int get_max_texture_size() const override { return max_texture_size_; }
    int get_max_vertex_index() const { return max_vertex_index_; }
    bool has_hardware_vertex_shader() const { return hardware_vertex_shader_; }
    int get_driver_class() const { return driver_class_; }
    bool prefers_16bit_textures() const { return prefer_16bit_textures_; }
    const Mode& get_mode() const { return mode_; }
    // The context being drawn; null outside render.
    RenderContext* get_current_context() const { return current_context_; }
    void forget_render_target(directx8::RenderTarget* target) { render_targets_.remove(target); }

private:
    bool choose_formats();
    void add_rows();
    void log_mode() const;
    void log_memory();
    void lose_resources();
    void restore_resources();
    bool reset_device();
    void set_blend_mode(int mode);
    void set_texture_stages();
    void set_lights(const RenderContext& context);
    void item_material(const RenderItem& item, bool opaque);
    void item_textures_and_draw(const RenderItem& item);
    bool bind_or_white(const TextureSlot& slot, int stage);

    d3d::Runtime& runtime_;
    String driver_name_;
    String description_;
    int adapter_;
    bool has_point_sprites_ = false;
    int max_vertex_index_ = 0;
    bool auto_mipmaps_ = false;
    bool shadows_ = false;
    int stencil_increment_ = 0;
    int stencil_decrement_ = 0;
    bool transparency_ = false;
    bool hardware_vertex_processing_ = false;
    bool hardware_vertex_shader_ = false;
    int driver_class_ = 0;
    bool prefer_16bit_textures_ = false;
    int max_anisotropy_ = 0;
    int max_texture_size_ = 0;
    Mode mode_;
    std::unique_ptr<DefaultTextures> default_textures_;
    d3d::Viewport viewport_;
    std::unique_ptr<d3d::Device> device_;
    std::unique_ptr<FrameWait> frame_wait_;
    Window* window_ = nullptr;
    platform::Rect client_rect_;
    d3d::PresentParameters present_;
    DeviceResource::List resources_;
    std::list<directx8::RenderTarget*> render_targets_;
    RenderContext* current_context_ = nullptr;
    int blend_mode_ = -1;
    std::uint32_t video_memory_ = 0;
    d3d::Material material_;
};

} // namespace norv::lib3d::hard::directx8
