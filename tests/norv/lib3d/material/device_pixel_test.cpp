// Pictures, atlas frames and flip-book frames drawn as sprites on the
// OpenGL device, headless, and read back.

#include <chrono>
#include <cstdint>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/material/texture_sequences.h"
#include "norv/lib3d/render_context.h"
#include "norv/pictureformat/picture_files.h"
#include "platform/d3d9_gl.h"

namespace norv::lib3d::material {
namespace {

// The projection, the window and the pixel loops share these sizes, so the origin falls on the
// corner between pixels 31 and 32 across and 23 and 24 down.
constexpr int width = 64;
constexpr int height = 48;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest prints a colour through this operator when an assertion fails; it finds it because it
// stands in the same namespace as Rgb.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// 1 unit a pixel, y up, the origin in the middle of the window, every
// sprite at depth 0.5.
math::Matrix4<float> pixel_projection()
{
    math::Matrix4<float> projection;
    // Clip space is 2 wide, so x = 16 becomes 16 * 2 / 64 = 0.5, which is window column 48. The
    // zero scale drops z, and the 0.5 set below in the last column becomes the depth.
    const float scales[] = {2.0f / width, 2.0f / height, 0};
    for (int i = 0; i < 3; ++i)
        projection(i, i) = scales[i];
    projection(2, 3) = 0.5f;
    return projection;
}

// Brings up the real device over files in memory and draws one sprite at a time for reading back.
// The order of its members matters: they are built from the top down, and the device is made last,
// in the constructor body, when the window and the managers already exist.
class DeviceStage {
public:
    // What the device prints while starting is captured and dropped. The hardware list is read
    // after the Creator is made, and at(0) throws if it is empty. The frame started here is the
    // one the first draw goes into.
    explicit DeviceStage(std::initializer_list<testing_support::Files::value_type> files) : content_(files)
    {
        ::testing::internal::CaptureStdout();
        creator_ = std::make_unique<hard::directx8::Creator>();
        hardware = hard::directx8::Creator::get_hardwares().at(0);
        hardware->set_mode(window_.get_window(), {"No (Window mode)", "0", "0", "None"});
        hardware->start_frame();
        ::testing::internal::GetCapturedStdout();
    }
    ~DeviceStage()
    {
        ::testing::internal::CaptureStdout();
        // Reset by hand so that the device shuts down while its output is still captured; the
        // members, the window among them, are destroyed only after this body. The hardware pointer
        // must not be used from here on.
        creator_.reset();
        ::testing::internal::GetCapturedStdout();
    }

    void realise()
    {
        // Each pass returns how many items still wait; the sleep gives the background loader time
        // to deliver files between passes.
        while (realise_pending() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Draws one sprite over window pixels [x0, x1) x [y0, y1) (y up from the
    // middle) with the slot's texture and the given texture coordinates.
    void draw(float x0, float y0, float x1, float y1, const TextureSlot& slot, float u0, float v0, float u1, float v1)
    {
        RenderContext context;
        context.projection = pixel_projection();
        // The viewport spans -1 to 1 on both axes, so the projection alone decides where the
        // sprite lands.
        context.viewport = {-1, 1, 1, -1};
        RenderSprite sprite;
        // The corners go bottom left, top left, bottom right, top right. The texture coordinates
        // below must keep the same order, which puts v0 on the bottom edge.
        sprite.corners[0] = {x0, y0, 0};
        sprite.corners[1] = {x0, y1, 0};
        sprite.corners[2] = {x1, y0, 0};
        sprite.corners[3] = {x1, y1, 0};
        sprite.texture_coordinates[0] = {u0, v0};
        sprite.texture_coordinates[1] = {u0, v1};
        sprite.texture_coordinates[2] = {u1, v0};
        sprite.texture_coordinates[3] = {u1, v1};
        sprite.colour = {1, 1, 1};
        sprite.texture = slot;
        context.add_sprite(&sprite);
        // The context was given the address of a local sprite, so the drawing is done here, before
        // that sprite goes out of scope.
        hardware->render(context, *hardware);
    }

    // Window pixel, rows from the top.
    Rgb pixel(int x, int y)
    {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(platform::d3d9::read_back_buffer(*hardware->get_device(), w, h, pixels));
        // Four bytes a pixel, rows without gaps: pixel (32, 24) of a 64 wide buffer starts at (24
        // * 64 + 32) * 4 = 6272. x and y must lie inside the buffer.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }

private:
    // Held only for the effect of its initialiser: it runs before window_ is built, so SDL finds
    // the video driver variable already set. It must stay above the window.
    const bool offscreen_ = testing_support::set_offscreen();
    testing_support::Content content_;
    const animate::Soul::Creator souls_;
    const hard::Manager::Creator devices_;
    WindowCreator window_{width, height, false};
    std::unique_ptr<hard::directx8::Creator> creator_;

public:
    hard::directx8::Hardware* hardware = nullptr;
};

// Three 8 x 8 frames side by side in red, green and blue; y counts up.
std::uint32_t three_frames(int x, int)
{
    // Columns 8 to 15 give index 1, green. x must stay below 24, or the index runs past the three
    // colours.
    const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    return colours[x / 8];
}

TEST(DevicePixels, a_sprite_of_an_atlas_frame_shows_exactly_that_rectangle)
{
    DeviceStage stage({{"a.atlas", "<Atlas TextureSrc=\"sheet\"><Frame Name=\"green\" Rect=\"8 0 8 8\"/></Atlas>"},
                       {"sheet.bmp", testing_support::bmp_picture(24, 8, three_frames)}});
    TextureHandle handle(FilesystemString("a.atlas", true), Atom("green"));
    stage.realise();
    ASSERT_TRUE(handle.is_ready());
    TextureSlot slot;
    handle.get_hardware_texture(stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    // The mapped coordinates stop at texel centres, 8.5 / 24 and 15.5 / 24 across, so the red and
    // blue neighbours have no share in the edge pixels.
    stage.draw(-16, -16, 16, 16, slot, handle.map_u(0), handle.map_v(0), handle.map_u(1), handle.map_v(1));
    // Inside the 32 x 32 sprite everything is the green frame, and no pixel
    // anywhere shows the red or blue frames beside it: only green or the
    // black background (where the sprite's edges fall is the device's).
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb seen = stage.pixel(x, y);
            // The sprite spans columns 32 - 16 = 16 to 47 and rows 24 - 16 = 8 to 39. The strict
            // comparisons leave out its outermost ring, where either colour is accepted.
            const bool inside = x > 16 && x < 47 && y > 8 && y < 39;
            if (inside)
                ASSERT_EQ(seen, (Rgb{0, 255, 0})) << x << ", " << y;
            else
                ASSERT_TRUE(seen == (Rgb{0, 255, 0}) || seen == (Rgb{0, 0, 0})) << x << ", " << y << " " << seen;
        }
    }
}

TEST(DevicePixels, a_span_sequence_frame_shows_its_strip)
{
    // Strip number times 30 goes into the green byte: strip 3 gives 90 and the last, 7, gives 210,
    // which still fits.
    const auto strips = [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x / 4 * 30) << 8; };
    DeviceStage stage({{"strip.bmp", testing_support::bmp_picture(32, 4, strips)}});
    TextureSequences sequences(Atom("s"));
    ASSERT_TRUE(testing_support::load_xml("<S Start=\"a\" Manual=\"1\"><SpanSequence Name=\"a\" Image=\"strip\" "
                                          "FramesInFile=\"8\" FrameEnd=\"7\"/></S>",
                                          sequences, "S"));
    stage.realise();
    sequences.change_attribute(Atom("Frame"), 3.0);
    TextureSlot slot;
    sequences.get_hardware_texture(stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    stage.draw(-8, -8, 8, 8, slot, 0, 0, 1, 1);
    // The sprite covers columns 24 to 39 and rows 16 to 31, so one sample is its middle and the
    // other lies one pixel in from its top left corner. A neighbouring strip would show 60 or 120.
    EXPECT_EQ(stage.pixel(32, 24), (Rgb{0, 90, 0}));
    EXPECT_EQ(stage.pixel(25, 17), (Rgb{0, 90, 0}));
}

TEST(DevicePixels, a_picture_lost_with_the_device_comes_back_after_the_pump)
{
    DeviceStage stage({{"p.bmp", testing_support::bmp_picture(4, 4, [](int, int) { return 0xFF336699u; })}});
    TextureHandle handle(FilesystemString("p", true), false);
    stage.realise();
    TextureSlot slot;
    handle.get_hardware_texture(stage.hardware, slot);
    stage.draw(-8, -8, 8, 8, slot, 0, 0, 1, 1);
    // Proves that the picture was drawn before the loss, so the last check compares like with
    // like.
    ASSERT_EQ(stage.pixel(32, 24), (Rgb{0x33, 0x66, 0x99}));
    ::testing::internal::CaptureStdout();
    stage.hardware->get_device()->lose_device();
    // start_frame() returns false until the device is usable again; the call that ends the loop
    // also opens the frame for the draw below.
    while (!stage.hardware->start_frame()) {
    }
    ::testing::internal::GetCapturedStdout();
    // The texture is asked for once before the pump and its result is not checked; the slot is
    // filled again after realise(), and only then must it hold a texture.
    handle.get_hardware_texture(stage.hardware, slot);
    stage.realise();
    handle.get_hardware_texture(stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    stage.draw(-8, -8, 8, 8, slot, 0, 0, 1, 1);
    EXPECT_EQ(stage.pixel(32, 24), (Rgb{0x33, 0x66, 0x99}));
}

} // namespace
} // namespace norv::lib3d::material
