#pragma once
// A graphics device. Scene nodes, materials, textures and the application
// reach the device only through this interface; the device is also the
// surface of its own back buffer, named "#DefaultRenderTarget#". Everything
// it creates belongs to the caller.

#include <memory>
#include <vector>

#include "norv/application/window.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/hardware_manager.h"
#include "norv/lib3d/hard/attribute_table.h"
#include "norv/lib3d/hard/index_buffer.h"
#include "norv/lib3d/hard/point_buffer.h"
#include "norv/lib3d/hard/render_target.h"
#include "norv/lib3d/hard/texture.h"
#include "norv/lib3d/hard/vertex_buffer.h"

namespace norv::lib3d {
class RenderContext;
} // namespace norv::lib3d

namespace norv::lib3d::hard {

class Hardware : public RenderTarget, public AttributeTable {
public:
    // One row of the video-mode table: a value per column.
    using ModeRow = AttributeTable::Row;

    // Named "#DefaultRenderTarget#", as the back buffer.
    Hardware();

    // Creates or recreates the device for a mode on the window.
    virtual bool set_mode(Window& window, const ModeRow& row) = 0;
    // set_mode with the selected row. With no rows it logs "Hardware
    // Selector: empty attributes table, bailing out" and answers false.
    bool set_selected_mode(Window& window);
    // The adapter as the driver describes it.
    virtual String get_description() const = 0;
    // The device's name in the video settings and their dialog.
    virtual String get_driver_name() const = 0;
    // Releases the device and gives the window back.
    virtual void stop_mode() = 0;
    // A working device exists; device objects check it before using it.
    virtual bool is_operational() const = 0;
    // Draws a prepared context into a target. Callers ignore the status.
    virtual int render(RenderContext& context, RenderTarget& target) = 0;
    // The largest side in pixels of a texture the device makes in full; 0
    // while it does not know.
    virtual int get_max_texture_size() const = 0;

    // format: the pixel-format kind (0 to 8) of the source picture.
    virtual std::unique_ptr<Texture> create_texture(int level_count, int format, int width, int height) = 0;
    // One level of pixel format 0: 32-bit words 0xAARRGGBB.
    std::unique_ptr<Texture> create_texture(int width, int height) { return create_texture(1, 0, width, height); }
    virtual std::unique_ptr<TextureCubic> create_texture_cubic(int level_count, int format, int width,
                                                               int height) = 0;
    // dynamic: refilled often, and dropped by a device reset.
    virtual std::unique_ptr<VertexBuffer> create_vertex_buffer(bool dynamic) = 0;
    virtual std::unique_ptr<IndexBuffer> create_index_buffer() = 0;
    virtual std::unique_ptr<PointBuffer> create_point_buffer() = 0;
    // A render-to-texture surface the device can find by name while it lives.
    virtual std::unique_ptr<RenderTarget> create_render_target(const Atom& name, int width, int height) = 0;
    // The texture of the first live render target with that name, or null.
    virtual Texture* find_render_target_texture(const Atom& name) = 0;

    // Per-frame device check; false: draw nothing this frame.
    virtual bool start_frame() = 0;
    // Presents the frame.
    virtual void end_frame() = 0;
};

} // namespace norv::lib3d::hard

template <>
struct norv::HardwareKind<norv::lib3d::hard::Hardware> {
    static constexpr const char* name = "norv::lib3d::hard::Hardware";
};
