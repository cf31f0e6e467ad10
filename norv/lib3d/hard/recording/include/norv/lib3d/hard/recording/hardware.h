#pragma once
// A graphics device that draws nothing and keeps what it is asked to draw,
// for tests and tools that run without a display. Its objects keep their
// data in memory. It behaves as a device does around modes, frames and
// losses, so every owner's refill path can run.

#include <vector>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard::recording {

// What one render was given.
struct Drawing {
    const hard::RenderTarget* target;
    Atom target_name;
    Viewport viewport;
    // In the order they are drawn: the opaque items first.
    std::vector<RenderItem> items;
    int opaque_count;
    std::vector<RenderLight> lights;
};

class Hardware : public hard::Hardware {
public:
    explicit Hardware(const String& description);
    // Objects it made may outlive it; they just stop being its objects.
    ~Hardware() override;

    // The back buffer: the window's client area while a mode is set.
    int get_width() const override;
    int get_height() const override;
    bool start_scene(double left, double right, double top, double bottom) override;

    bool set_mode(Window& window, const ModeRow& row) override;
    String get_description() const override { return description_; }
    String get_driver_name() const override { return "Recording on " + description_; }
    // Every object drops its data; the window is no longer used.
    void stop_mode() override;
    bool is_operational() const override { return window_ != nullptr && !lost_; }
    // Turns the context's sprite batches into items, culls and sorts it, then
    // records the drawing in sorted order, unless the target refuses to start
    // a scene.
    int render(RenderContext& context, hard::RenderTarget& target) override;
    int get_max_texture_size() const override { return max_texture_size_; }

    using hard::Hardware::create_texture;
    std::unique_ptr<hard::Texture> create_texture(int level_count, int format, int width, int height) override;
    std::unique_ptr<hard::TextureCubic> create_texture_cubic(int level_count, int format, int width,
                                                             int height) override;
    std::unique_ptr<hard::VertexBuffer> create_vertex_buffer(bool dynamic) override;
    std::unique_ptr<hard::IndexBuffer> create_index_buffer() override;
    std::unique_ptr<hard::PointBuffer> create_point_buffer() override;
    std::unique_ptr<hard::RenderTarget> create_render_target(const Atom& name, int width, int height) override;
    hard::Texture* find_render_target_texture(const Atom& name) override;

    // False without a mode, and for the frame that follows a loss (the
    // device is restored meanwhile).
    bool start_frame() override;
    void end_frame() override { ++presented_frames_; }

    // What get_max_texture_size answers from now on (4096 until set).
    void set_max_texture_size(int size) { max_texture_size_ = size; }
    // From now on set_mode succeeds (the default) or fails.
    void set_accepts_modes(bool accepts) { accepts_modes_ = accepts; }
    // The row the mode was set with; empty without a mode.
    const ModeRow& get_mode() const { return mode_; }
    // As a device does when it is lost: every object drops what a reset
    // destroys and the device is not operational until the next start_frame.
    void lose_device();

    const std::vector<Drawing>& get_drawings() const { return drawings_; }
    void clear_drawings() { drawings_.clear(); }
    int get_presented_frames() const { return presented_frames_; }

private:
    struct Size {
        int width = 0;
        int height = 0;
    };
    // Empty without a mode.
    Size get_client_size() const;

    String description_;
    Window* window_ = nullptr;
    ModeRow mode_;
    bool accepts_modes_ = true;
    int max_texture_size_ = 4096;
    bool lost_ = false;
    int presented_frames_ = 0;
    std::vector<Drawing> drawings_;
    // In creation order.
    DeviceResource::List resources_;
};

} // namespace norv::lib3d::hard::recording
