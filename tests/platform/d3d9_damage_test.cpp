// A device that lives across frames draws again only where a frame differs
// from the last one. Each sequence of frames here is drawn by one device
// throughout and, frame by frame, by a fresh device that must draw
// everything: their back buffers must agree to the byte.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9_gl.h"
#include "platform/messages.h"
#include "pixel_projection.h"
#include "platform/window.h"

namespace norv::platform::d3d9::redraw {
namespace {

constexpr int width = 64;
constexpr int height = 48;

std::intptr_t procedure(void*, WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    return default_window_proc(window, message, wparam, lparam);
}

// 24 bytes: position, colour, texture coordinates, in the order the vertex format below implies.
// The colour bytes run blue, green, red, alpha, which is 0xAARRGGBB stored low byte first.
struct Vertex {
    float x, y, z;
    std::uint8_t bgra[4];
    float u, v;
};
constexpr std::uint32_t vertex_fvf = fvf_xyz | fvf_diffuse | fvf_tex1;

struct PointVertex {
    float x, y, z;
    float size;
    std::uint8_t bgra[4];
};

// Two triangles sharing the diagonal from top right to bottom left, six vertices without indices.
// The texture spans the quad once. The colour is split low byte first: 0xffff8000 becomes 00, 80,
// ff, ff.
std::vector<Vertex> quad_vertices(float x0, float y0, float x1, float y1, float z, std::uint32_t argb)
{
    const std::uint8_t c[4] = {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                               static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)};
    auto v = [&](float x, float y, float u, float tv) { return Vertex{x, y, z, {c[0], c[1], c[2], c[3]}, u, tv}; };
    return {v(x0, y0, 0, 0), v(x1, y0, 1, 0), v(x0, y1, 0, 1), v(x0, y1, 0, 1), v(x1, y0, 1, 0), v(x1, y1, 1, 1)};
}

// What a sequence draws with, made anew on every device.
struct Things {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Texture> target;
    std::shared_ptr<VertexBuffer> vertices;
    std::shared_ptr<IndexBuffer> indices;
};

// Writes 64 texels in one run, so it suits an 8 by 8 texture of four-byte texels whose rows follow
// each other without a gap. A failed assertion leaves this helper alone; the caller carries on.
void fill_texture(Texture& texture, std::uint32_t argb)
{
    LockedRect locked;
    ASSERT_EQ(texture.lock_rect(0, locked, lock_no_sys_lock), ok);
    auto* texels = static_cast<std::uint32_t*>(locked.bits);
    std::fill(texels, texels + 8 * 8, argb);
    texture.unlock_rect(0);
}

void fill_buffer(VertexBuffer& buffer, const std::vector<Vertex>& vertices)
{
    void* data = nullptr;
    ASSERT_EQ(buffer.lock(0, static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)), data, 0), ok);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    buffer.unlock();
}

Things make_things(Device& device)
{
    Things things;
    things.texture = device.create_texture(8, 8, 1, 0, format_a8r8g8b8, pool_managed);
    things.target = device.create_texture(8, 8, 1, usage_render_target, format_a8r8g8b8, pool_default);
    things.vertices = device.create_vertex_buffer(64 * sizeof(Vertex), 0, vertex_fvf, pool_managed);
    things.indices = device.create_index_buffer(64 * 2, 0, format_index16, pool_managed);
    if (things.texture != nullptr)
        fill_texture(*things.texture, 0xffff0000u);
    return things;
}

// The vertices die when this returns, so a device that puts drawing off must have taken its copy
// by then. Texture, transforms and states are those the caller has set.
void draw_quad(Device& device, float x0, float y0, float x1, float y1, float z, std::uint32_t argb)
{
    const std::vector<Vertex> vertices = quad_vertices(x0, y0, x1, y1, z, argb);
    device.set_fvf(vertex_fvf);
    ASSERT_EQ(device.draw_primitive_up(primitive_triangle_list, 2, vertices.data(), sizeof(Vertex)), ok);
}

// A turn by the angle about the point, for row vectors.
Matrix turn_about(float x, float y, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix m = Matrix::identity();
    m.m[0] = c;
    m.m[1] = s;
    m.m[4] = -s;
    m.m[5] = c;
    // The shift that keeps the centre in place: the point (x, y) turns to (x * c - y * s, x * s +
    // y * c), and adding these two brings it back to (x, y).
    m.m[12] = x - x * c + y * s;
    m.m[13] = y - x * s - y * c;
    return m;
}

// Every frame starts alike: states set, colour and depth cleared.
void start(Device& device, std::uint32_t colour = 0xff203040u)
{
    // State carries over from the frame before on the long-lived device but not on a fresh one, so
    // states that sequences change are set back here. The viewport comes before the clear, which
    // is confined to it; otherwise ViewportChanges would clear just its last small window. The
    // world transform is not reset.
    device.set_render_state(rs_lighting, 0);
    device.set_render_state(rs_cull_mode, cull_none);
    device.set_render_state(rs_alpha_blend_enable, 0);
    device.set_render_state(rs_src_blend, blend_one);
    device.set_render_state(rs_dest_blend, blend_zero);
    device.set_render_state(rs_z_enable, 0);
    device.set_transform(transform_projection, pixel_projection(width, height));
    device.set_viewport({0, 0, width, height, 0, 1});
    device.set_texture(0, nullptr);
    device.clear(clear_target | clear_zbuffer, colour, 1, 0);
}

using Frame = std::function<void(Device& device, Things& things, int frame, bool first)>;
// The back buffer's R, G, B, A bytes.
using Pixels = std::vector<std::uint8_t>;
// Checks a frame's picture where the devices would agree on a mistake.
using Check = std::function<void(const Pixels& pixels, int frame)>;

// The pixel as 0xAARRGGBB.
std::uint32_t argb_at(const Pixels& pixels, int x, int y)
{
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

struct Sequence {
    // Becomes part of the test's name, so it must be unique and hold letters, digits or
    // underscores.
    std::string name;
    // The picture has to follow from the frame number alone, since a fresh device draws frame 3
    // without having drawn 0 to 2. Where a frame relies on something set earlier, first says that
    // it must be set now.
    Frame frame;
    // From this frame on every frame equals the one before, so nothing is
    // drawn again; -1 for none.
    int still_from = -1;
    // Frames after the first draw less than the whole back buffer.
    bool partial = false;
    Check check = nullptr;
};

// GoogleTest finds this by argument lookup and prints the name instead of the object's bytes.
void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

const int frames = 5;

const Sequence sequences[] = {
    {"SpriteMoves",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         // Ten pixels wide and moving seven, the sprite overlaps its old place: 4 to 14, then 11
         // to 21. The strip it left must turn back to the background.
         draw_quad(d, 4.0f + 7 * frame, 10, 14.0f + 7 * frame, 20, 0.5f, 0xffffff00u);
     },
     -1, true},
    {"SpriteStops",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         // x runs 4, 10, 16, 16, 16, so frame 3 is the first to equal the one before it.
         const float x = 4.0f + 6 * std::min(frame, 2);
         draw_quad(d, x, 10, x + 10, 20, 0.5f, 0xff00ff00u);
     },
     3, true},
    {"SpriteAppearsAndGoes",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         draw_quad(d, 2, 2, 12, 12, 0.5f, 0xff0000ffu);
         // On frames 2 and 4 no draw touches the second place, yet it has to be redrawn: the
         // damage comes from a draw that is gone.
         if (frame % 2 == 1)
             draw_quad(d, 30, 20, 40, 30, 0.5f, 0xffff00ffu);
     },
     -1, true},
    {"NothingChanges",
     [](Device& d, Things& things, int, bool) {
         start(d);
         d.set_texture(0, things.texture);
         draw_quad(d, 0, 0, 64, 48, 0.5f, 0xffffffffu);
         d.set_texture(0, nullptr);
         draw_quad(d, 20, 20, 30, 30, 0.5f, 0xff00ffffu);
     },
     1, false},
    {"TextureChangesBetweenFrames",
     [](Device& d, Things& things, int frame, bool first) {
         // The long-lived device gets its green once, at frame 2. A fresh one drawing frame 3 or 4
         // needs the green as well, as make_things filled its texture red.
         if (first || frame == 2)
             fill_texture(*things.texture, frame >= 2 ? 0xff00ff00u : 0xffff0000u);
         start(d);
         d.set_texture(0, things.texture);
         draw_quad(d, 8, 8, 24, 24, 0.5f, 0xffffffffu);
     },
     3, true},
    {"TextureChangesAfterADrawUsedIt",
     [](Device& d, Things& things, int frame, bool) {
         fill_texture(*things.texture, 0xffff0000u);
         start(d);
         d.set_texture(0, things.texture);
         draw_quad(d, 4, 4, 20, 20, 0.5f, 0xffffffffu);
         // The first quad must keep the red it was drawn with. A device that records draws and
         // reads the texture at the end would show the second colour in both quads, on long-lived
         // and fresh devices alike, hence the check of colours.
         fill_texture(*things.texture, frame % 2 == 0 ? 0xff0000ffu : 0xff00ff00u);
         draw_quad(d, 30, 4, 46, 20, 0.5f, 0xffffffffu);
     },
     -1, false,
     [](const Pixels& pixels, int frame) {
         EXPECT_EQ(argb_at(pixels, 12, 12), 0xffff0000u);
         EXPECT_EQ(argb_at(pixels, 38, 12), frame % 2 == 0 ? 0xff0000ffu : 0xff00ff00u);
     }},
    {"VertexBufferRefilledAfterADraw",
     [](Device& d, Things& things, int frame, bool) {
         start(d);
         d.set_fvf(vertex_fvf);
         fill_buffer(*things.vertices, quad_vertices(2, 2, 12, 12, 0.5f, 0xffff8000u));
         d.set_stream_source(0, things.vertices, 0, sizeof(Vertex));
         d.draw_primitive(primitive_triangle_list, 0, 2);
         // Overwrites the six vertices the first draw used, so that draw must already have taken
         // them; the first quad stays at 2 to 12 while the second moves five pixels a frame.
         fill_buffer(*things.vertices, quad_vertices(20.0f + 5 * frame, 30, 30.0f + 5 * frame, 40, 0.5f, 0xff0080ffu));
         d.draw_primitive(primitive_triangle_list, 0, 2);
     },
     -1, true},
    {"IndexedFromABaseVertex",
     [](Device& d, Things& things, int frame, bool) {
         start(d);
         std::vector<Vertex> all = quad_vertices(0, 0, 1, 1, 0.5f, 0xffffffffu);
         const std::vector<Vertex> moving =
             quad_vertices(10.0f + 4 * frame, 10, 20.0f + 4 * frame, 22, 0.5f, 0xff40ff40u);
         all.insert(all.end(), moving.begin(), moving.end());
         fill_buffer(*things.vertices, all);
         void* data = nullptr;
         ASSERT_EQ(things.indices->lock(0, 12, data, 0), ok);
         const std::uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
         std::memcpy(data, indices, sizeof indices);
         things.indices->unlock();
         d.set_fvf(vertex_fvf);
         d.set_stream_source(0, things.vertices, 0, sizeof(Vertex));
         d.set_indices(things.indices);
         // Base vertex 6 turns indices 0 to 5 into vertices 6 to 11, the moving quad. Without it
         // the draw would be the one-pixel quad in the first six.
         ASSERT_EQ(d.draw_indexed_primitive(primitive_triangle_list, 6, 0, 6, 0, 2), ok);
     },
     -1, true},
    {"ClearColourChanges",
     [](Device& d, Things&, int frame, bool) {
         start(d, frame < 2 ? 0xff102030u : 0xff302010u);
         draw_quad(d, 4, 4, 14, 14, 0.5f, 0xffffffffu);
     },
     3, false},
    {"ViewportChanges",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         const std::uint32_t x = 4u + 8u * static_cast<std::uint32_t>(frame % 3);
         d.set_viewport({x, 8, 24, 16, 0, 1});
         d.clear(clear_target, 0xff808000u, 1, 0);
         // Positions count from the viewport's corner; the quad overhangs it.
         d.set_transform(transform_projection, [] {
             Matrix m = pixel_projection(width, height);
             // One unit is one pixel of the 24 by 16 viewport. The quad then spans -4 to 12 across
             // and 4 to 24 down, and 4 pixels on the left and 8 below must be cut off, not spill
             // onto the canvas.
             m.m[0] = 2.0f / 24;
             m.m[5] = -2.0f / 16;
             return m;
         }());
         draw_quad(d, -4, 4, 12, 24, 0.5f, 0xff00ffffu);
     },
     -1, true},
    {"RenderTargetSwitchMidFrame",
     [](Device& d, Things& things, int frame, bool) {
         std::shared_ptr<Surface> back = d.get_render_target(0);
         d.set_render_target(0, things.target->get_surface_level(0));
         d.clear(clear_target, 0xffff0000u, 1, 0);
         // The back buffer has to be the target again before start, whose viewport and clear apply
         // to the current target.
         d.set_render_target(0, back);
         start(d);
         d.set_texture(0, things.target);
         draw_quad(d, 2, 2, 20, 20, 0.5f, 0xffffffffu);
         d.set_render_target(0, things.target->get_surface_level(0));
         // The texture changes by being drawn to, after one quad sampled it and before another
         // does. The first must stay red, the second show the new colour.
         d.clear(clear_target, frame < 2 ? 0xff00ff00u : 0xff0000ffu, 1, 0);
         d.set_render_target(0, back);
         draw_quad(d, 30, 10, 50, 30, 0.5f, 0xffffffffu);
         d.set_texture(0, nullptr);
     },
     -1, false,
     [](const Pixels& pixels, int frame) {
         EXPECT_EQ(argb_at(pixels, 10, 10), 0xffff0000u);
         EXPECT_EQ(argb_at(pixels, 40, 20), frame < 2 ? 0xff00ff00u : 0xff0000ffu);
     }},
    {"BlendingOverWhatIsKept",
     [](Device& d, Things& things, int frame, bool) {
         start(d);
         d.set_texture(0, things.texture);
         draw_quad(d, 0, 0, 64, 48, 0.5f, 0xffffffffu);
         d.set_texture(0, nullptr);
         d.set_render_state(rs_alpha_blend_enable, 1);
         d.set_render_state(rs_src_blend, blend_src_alpha);
         d.set_render_state(rs_dest_blend, blend_inv_src_alpha);
         // Half covering, so a region drawn again must be rebuilt from the clear upwards: blending
         // over the kept picture would brighten it a second time.
         draw_quad(d, 6.0f + 3 * frame, 6, 26.0f + 3 * frame, 26, 0.5f, 0x80ffffffu);
         draw_quad(d, 40, 30, 50, 40, 0.5f, 0x6000ff00u);
     },
     -1, true},
    {"DepthTested",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         d.set_render_state(rs_z_enable, 1);
         d.set_render_state(rs_z_write_enable, 1);
         d.set_render_state(rs_z_func, compare_less);
         draw_quad(d, 10, 10, 30, 30, 0.3f, 0xffff0000u);
         // The green quad passes behind the red one and is drawn after it, so depth alone hides
         // the overlap. Redrawing a region needs the red quad's depth there too, or green would
         // cover it.
         draw_quad(d, 4.0f + 4 * frame, 16, 24.0f + 4 * frame, 36, 0.6f, 0xff00ff00u);
         draw_quad(d, 40, 5, 60, 15, 0.5f, 0xff0000ffu);
     },
     -1, true},
    {"ABatchTurnsUnderPerspective",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         // One draw of four quads, each further away: bounded by the box
         // round its vertices, not vertex by vertex.
         std::vector<Vertex> batch;
         const std::uint32_t colours[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffff00u};
         for (int i = 0; i < 4; ++i) {
             const float x = 14.0f + 9 * static_cast<float>(i);
             const float z = 0.15f * static_cast<float>(i);
             const std::vector<Vertex> quad = quad_vertices(x, 16, x + 7, 28, z, colours[i]);
             batch.insert(batch.end(), quad.begin(), quad.end());
         }
         d.set_transform(transform_world, turn_about(32, 22, 0.4f * static_cast<float>(frame)));
         d.set_transform(transform_projection, [] {
             Matrix m = pixel_projection(width, height);
             // Adds 0.8 * z to w for row vectors, which is 0.36 for the last quad at z 0.45, so a
             // bound taken from positions without the division by w would be wrong.
             m.m[11] = 0.8f;
             return m;
         }());
         d.set_fvf(vertex_fvf);
         ASSERT_EQ(d.draw_primitive_up(primitive_triangle_list, 8, batch.data(), sizeof(Vertex)), ok);
         // start does not reset the world transform; it is put back here so that nothing after
         // this frame inherits the turn.
         d.set_transform(transform_world, Matrix::identity());
     },
     -1, true},
    {"Points",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         // A point reaches beyond its one vertex: size 6 at x 10 covers about 7 to 13, which its
         // damage has to include. The first point moves 5 pixels a frame, the second stays.
         const PointVertex points[2] = {{10.0f + 5 * frame, 10, 0.5f, 6, {255, 255, 255, 255}},
                                        {50, 40, 0.5f, 6, {0, 255, 0, 255}}};
         d.set_fvf(fvf_xyz | fvf_psize | fvf_diffuse);
         ASSERT_EQ(d.draw_primitive_up(primitive_point_list, 2, points, sizeof(PointVertex)), ok);
     },
     -1, true},
    {"BackBufferReadMidFrame",
     [](Device& d, Things&, int frame, bool) {
         start(d);
         draw_quad(d, 4.0f + 2 * frame, 4, 14.0f + 2 * frame, 14, 0.5f, 0xffff0000u);
         LockedRect locked;
         ASSERT_EQ(d.get_render_target(0)->lock_rect(locked, lock_no_sys_lock), ok);
         // What has been drawn so far is there to read.
         const auto* row = static_cast<const std::uint8_t*>(locked.bits) + 8 * locked.pitch;
         // Column 9 + 2 * frame and row 8 lie in the middle of the red quad; byte 2 of a pixel is
         // red in this format. Locking the back buffer must therefore carry out the draws so far.
         EXPECT_EQ(row[4 * (9 + 2 * frame) + 2], 255);
         d.get_render_target(0)->unlock_rect();
         draw_quad(d, 30, 30, 40.0f + frame, 40, 0.5f, 0xff00ff00u);
     },
     -1, false},
};

// Holds the window, GL runtime module and runtime behind a device, which a test makes itself
// through make_device and drops before TearDown releases the runtime and then the window.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = create_window("damage", width, height, true, procedure, nullptr);
        ASSERT_NE(window, nullptr);
        module = load_gl_runtime(true);
        ASSERT_NE(module, nullptr);
        runtime = module->create(32);
        ASSERT_NE(runtime, nullptr);
    }

    void TearDown() override
    {
        runtime.reset();
        destroy_window(window);
    }

    std::unique_ptr<Device> make_device()
    {
        PresentParameters present;
        present.windowed = true;
        present.back_buffer_width = width;
        present.back_buffer_height = height;
        present.back_buffer_format = format_a8r8g8b8;
        present.enable_auto_depth_stencil = true;
        present.auto_depth_stencil_format = format_d24x8;
        return runtime->create_device(0, window, create_hardware_vertex_processing, present);
    }

    WindowHandle window = nullptr;
    std::unique_ptr<RuntimeModule> module;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(DeviceTest, AnIndexPastTheVertexBufferIsRefused)
{
    std::unique_ptr<Device> device = make_device();
    ASSERT_NE(device, nullptr);
    Things things = make_things(*device);
    // Six vertices fit in the buffer from vertex 58 on; index 6 names the 65th.
    void* data = nullptr;
    ASSERT_EQ(things.indices->lock(0, 6, data, 0), ok);
    const std::uint16_t indices[3] = {0, 1, 6};
    std::memcpy(data, indices, sizeof indices);
    things.indices->unlock();
    device->set_fvf(vertex_fvf);
    device->set_stream_source(0, things.vertices, 0, sizeof(Vertex));
    device->set_indices(things.indices);
    // 58 + 6 = 64 is one past the last vertex, 63; with base 57 the same index names 63 and the
    // draw goes through. Both calls state the same range of 6 vertices, so the index itself has to
    // be looked at.
    EXPECT_EQ(device->draw_indexed_primitive(primitive_triangle_list, 58, 0, 6, 0, 1), invalid_call);
    EXPECT_EQ(device->draw_indexed_primitive(primitive_triangle_list, 57, 0, 6, 0, 1), ok);
}

class D3d9DamageTest : public DeviceTest, public ::testing::WithParamInterface<Sequence> {
protected:
    // Draws the frame and presents it; the back buffer as it then is.
    std::vector<std::uint8_t> run_frame(Device& device, Things& things, int frame, bool first)
    {
        // As the game's frame starts: a draw into a small target of its own
        // whose twin is read back.
        std::shared_ptr<Surface> back = device.get_render_target(0);
        std::shared_ptr<Surface> small = device.create_render_target(2, 2, format_a8r8g8b8, 0, 0, true);
        device.set_render_target(0, small);
        device.clear(clear_target, 0xffffffffu, 1, 0);
        LockedRect locked;
        small->lock_rect(locked, lock_no_sys_lock);
        device.set_render_target(0, back);
        device.begin_scene();
        GetParam().frame(device, things, frame, first);
        device.end_scene();
        EXPECT_EQ(device.present(), ok);
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(read_back_buffer(device, w, h, pixels));
        return pixels;
    }
};

// First one device draws the five frames in a row, its pictures and counts being kept; then a
// fresh device per frame draws that frame alone and must give the same bytes. A region wrongly
// left alone shows as a difference. Last, the counts show whether work was in fact saved, which
// equal pictures do not tell.
TEST_P(D3d9DamageTest, FramesMatchAFreshDevicesEveryTime)
{
    const Sequence& sequence = GetParam();
    // One device at a time: each has its own context.
    std::vector<std::vector<std::uint8_t>> kept;
    std::vector<RedrawCounts> counts;
    {
        std::unique_ptr<Device> device = make_device();
        ASSERT_NE(device, nullptr);
        Things things = make_things(*device);
        for (int frame = 0; frame < frames; ++frame) {
            kept.push_back(run_frame(*device, things, frame, frame == 0));
            if (sequence.check)
                sequence.check(kept.back(), frame);
            counts.emplace_back();
            ASSERT_TRUE(get_redraw_counts(*device, counts.back()));
        }
    }
    for (int frame = 0; frame < frames; ++frame) {
        std::unique_ptr<Device> device = make_device();
        ASSERT_NE(device, nullptr);
        Things things = make_things(*device);
        const std::vector<std::uint8_t> fresh = run_frame(*device, things, frame, true);
        ASSERT_EQ(fresh.size(), kept[static_cast<std::size_t>(frame)].size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            differing += fresh[i] != kept[static_cast<std::size_t>(frame)][i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
    const std::uint64_t whole = std::uint64_t{width} * height;
    // A new device has no frame to compare with, so its first is drawn in full.
    EXPECT_EQ(counts[0].redrawn_pixels, whole);
    for (int frame = 1; frame < frames; ++frame) {
        // The counts are running totals; a frame's share is the difference from the total before
        // it, for which frame 0 gives the base.
        const std::uint64_t redrawn = counts[static_cast<std::size_t>(frame)].redrawn_pixels -
                                      counts[static_cast<std::size_t>(frame) - 1].redrawn_pixels;
        if (sequence.still_from >= 0 && frame >= sequence.still_from) {
            EXPECT_EQ(redrawn, 0u) << "frame " << frame;
        }
        if (sequence.partial) {
            EXPECT_LT(redrawn, whole) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, D3d9DamageTest, ::testing::ValuesIn(sequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

} // namespace
} // namespace norv::platform::d3d9::redraw
