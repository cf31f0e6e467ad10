/*
 * Drives the recording Hardware through modes, frames, a lost device and render calls, and checks
 * what it kept. The fixture supplies a window and an adapter; a test that needs the back buffer
 * calls set_mode first, because without a mode frames are refused and renders to the back buffer
 * leave no trace. Buffers, textures and render targets come from the hardware's create calls and
 * then report their own state. The rendering tests fill a RenderContext, pass it to render with a
 * target and read the result back from get_drawings.
 */
#include "norv/lib3d/hard/recording/hardware.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/recording/render_target.h"
#include "norv/lib3d/hard/recording/texture.h"
#include "plain_text.h"

namespace norv::lib3d::hard::recording {
namespace {

// Members are built in declaration order, so the window exists before the reference to it is
// bound, and the hardware is destroyed before the window it was given.
class RecordingHardwareTest : public ::testing::Test {
protected:
    // The strings ask for 800 x 600, yet the tests read 512 x 384 back: the size comes from the
    // window, while get_mode keeps the four strings.
    bool set_mode() { return hardware.set_mode(window, {"Yes", "800", "600", "None"}); }

    WindowCreator creator{512, 384, false};
    Window& window = creator.get_window();
    Hardware hardware{"test adapter"};
};

TEST_F(RecordingHardwareTest, FramesRunOnlyWhileAModeIsSet)
{
    EXPECT_EQ(text(hardware.get_name().get_name()), "#DefaultRenderTarget#");
    EXPECT_EQ(text(hardware.get_driver_name()), "Recording on test adapter");
    EXPECT_FALSE(hardware.is_operational());
    EXPECT_FALSE(hardware.start_frame());
    EXPECT_FALSE(hardware.start_scene(-1, 1, 1, -1));
    EXPECT_EQ(hardware.get_width(), 0);

    ASSERT_TRUE(set_mode());
    EXPECT_TRUE(hardware.is_operational());
    EXPECT_EQ(hardware.get_mode().size(), 4u);
    EXPECT_EQ(hardware.get_width(), 512);
    EXPECT_EQ(hardware.get_height(), 384);
    EXPECT_TRUE(hardware.start_frame());
    EXPECT_TRUE(hardware.start_scene(-1, 1, 1, -1));
    hardware.end_frame();
    // Only the frame that was started and ended counts; the start_frame refused before the mode
    // was set adds nothing.
    EXPECT_EQ(hardware.get_presented_frames(), 1);

    hardware.stop_mode();
    EXPECT_FALSE(hardware.is_operational());
    EXPECT_FALSE(hardware.start_frame());
    EXPECT_TRUE(hardware.get_mode().empty());

    hardware.set_accepts_modes(false);
    EXPECT_FALSE(set_mode());
    EXPECT_FALSE(hardware.is_operational());
}

TEST_F(RecordingHardwareTest, ALostDeviceDropsWhatAResetDestroysAndSkipsOneFrame)
{
    ASSERT_TRUE(set_mode());
    const auto dynamic = hardware.create_vertex_buffer(true);
    const auto managed = hardware.create_vertex_buffer(false);
    const auto indices = hardware.create_index_buffer();
    const auto points = hardware.create_point_buffer();
    const auto texture = hardware.create_texture(1, 0, 4, 4);
    // Everything is filled before the loss, so that a false state afterwards comes from the loss
    // and not from an object that never had contents.
    const SimpleArray<float> positions(3);
    const SimpleArray<float> coordinates(2);
    ASSERT_TRUE(dynamic->update(positions, coordinates));
    ASSERT_TRUE(managed->update(positions, coordinates));
    const int index = 0;
    ASSERT_TRUE(indices->update(&index, 1));
    ASSERT_TRUE(points->update(positions, 3, SimpleArray<float>(4), SimpleArray<float>(1)));
    int pitch = 0;
    ASSERT_NE(texture->lock(0, pitch), nullptr);
    texture->unlock(0);

    // The loss takes the dynamic vertex buffer and the point buffer. The managed vertex buffer,
    // the index buffer and the texture live through it and are dropped only by stop_mode below.
    hardware.lose_device();
    EXPECT_FALSE(hardware.is_operational());
    EXPECT_FALSE(dynamic->is_operational());
    EXPECT_FALSE(points->is_operational());
    EXPECT_TRUE(managed->is_operational());
    EXPECT_TRUE(indices->is_operational());
    EXPECT_TRUE(texture->is_loaded());

    // The first start_frame after a loss returns false but brings the device back, so a caller
    // skips one frame and the next call succeeds. The state must be read between the two calls to
    // see this.
    EXPECT_FALSE(hardware.start_frame());
    EXPECT_TRUE(hardware.is_operational());
    EXPECT_TRUE(hardware.start_frame());

    hardware.stop_mode();
    EXPECT_FALSE(managed->is_operational());
    EXPECT_FALSE(indices->is_operational());
    EXPECT_FALSE(texture->is_loaded());
}

TEST_F(RecordingHardwareTest, RenderKeepsCopiesOfWhatEachTargetWasGiven)
{
    ASSERT_TRUE(set_mode());
    const auto mirror = hardware.create_render_target("mirror", 64, 64);
    RenderContext context;
    context.viewport = {-1, 0, 1, 0};
    // One item has transparency 0, hence an opaque_count of 1. The two transparent ones share the
    // default placement and stay in the order they were added, 0.5 before 0.25.
    for (const double transparency : {0.0, 0.5, 0.25}) {
        RenderItem item;
        item.transparency = transparency;
        context.add_item(item);
    }
    RenderLight light;
    light.intensity = 3;
    context.add_light(light);

    hardware.render(context, hardware);
    // Emptying the context after the first render shows that the drawing owns its items and
    // lights: drawings[0] must still have three items and the light, while drawings[1] has one
    // item and no light.
    context.reset();
    context.add_item(RenderItem{});
    hardware.render(context, *mirror);

    const std::vector<Drawing>& drawings = hardware.get_drawings();
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings[0].target, &hardware);
    EXPECT_EQ(text(drawings[0].target_name.get_name()), "#DefaultRenderTarget#");
    EXPECT_EQ(drawings[0].viewport.right, 0);
    ASSERT_EQ(drawings[0].items.size(), 3u);
    EXPECT_EQ(drawings[0].opaque_count, 1);
    EXPECT_EQ(drawings[0].items[1].transparency, 0.5);
    EXPECT_EQ(drawings[0].items[2].transparency, 0.25);
    ASSERT_EQ(drawings[0].lights.size(), 1u);
    EXPECT_EQ(drawings[0].lights[0].intensity, 3);

    EXPECT_EQ(drawings[1].target, mirror.get());
    EXPECT_EQ(text(drawings[1].target_name.get_name()), "mirror");
    EXPECT_EQ(drawings[1].items.size(), 1u);
    EXPECT_TRUE(drawings[1].lights.empty());
}

TEST_F(RecordingHardwareTest, ItemsAreDrawnCulledAndSortedOpaqueFirst)
{
    ASSERT_TRUE(set_mode());
    RenderContext context;
    context.frustum.set_box(1, 100, 20, 20);
    const struct {
        float z;
        double transparency;
    } items[] = {{10, 0.5}, {20, 0}, {-10, 0}, {30, 0.5}, {5, 0}};
    // Items are added out of order on purpose. The opaque ones come out as 20, 5 and the
    // transparent ones by falling depth as 30, 10, although 10 was added first.
    for (const auto& i : items) {
        RenderItem item;
        item.world = math::Matrix4<float>();
        // Element (2, 3) is the translation along z, so it serves as the depth and also identifies
        // the item when the drawing is read back.
        item.world(2, 3) = i.z;
        item.transparency = i.transparency;
        item.bounds.radius = 1;
        context.add_item(item);
    }
    RenderLight light;
    light.attenuation = Attenuation::linear;
    light.intensity = 3;
    context.add_light(light);

    hardware.render(context, hardware);
    ASSERT_EQ(hardware.get_drawings().size(), 1u);
    const Drawing& drawing = hardware.get_drawings()[0];
    EXPECT_EQ(drawing.opaque_count, 2);
    std::vector<float> depths;
    for (const RenderItem& item : drawing.items)
        depths.push_back(item.world(2, 3));
    // The one behind the camera is culled; the far transparent item comes first.
    EXPECT_EQ(depths, (std::vector<float>{20, 5, 30, 10}));
    ASSERT_EQ(drawing.lights.size(), 1u);
    // The test never sets a range: it is derived from the light, and a linear light of intensity 3
    // gets a range of 3.
    EXPECT_EQ(drawing.lights[0].range, 3);
}

TEST_F(RecordingHardwareTest, NothingIsRecordedForABackBufferWithoutAMode)
{
    RenderContext context;
    // With an item in the context, an empty list can only come from the missing mode.
    context.add_item(RenderItem{});
    hardware.render(context, hardware);
    EXPECT_TRUE(hardware.get_drawings().empty());
}

TEST_F(RecordingHardwareTest, RenderTargetsAreFoundByNameWhileTheyLive)
{
    // Not const, because the reset below has to end this target's life. The sides 300 x 200 round
    // up to 512 x 256.
    auto first = hardware.create_render_target("shadow", 300, 200);
    const auto second = hardware.create_render_target("shadow", 16, 16);
    const auto other = hardware.create_render_target("other", 16, 16);
    EXPECT_EQ(first->get_width(), 512);
    EXPECT_EQ(first->get_height(), 256);

    // Two live targets may share a name: the one created first is found, and once it is gone the
    // lookup falls through to the second.
    EXPECT_EQ(hardware.find_render_target_texture("shadow"), &static_cast<RenderTarget&>(*first).get_texture());
    first.reset();
    EXPECT_EQ(hardware.find_render_target_texture("shadow"), &static_cast<RenderTarget&>(*second).get_texture());
    EXPECT_EQ(hardware.find_render_target_texture("none"), nullptr);
    EXPECT_TRUE(hardware.find_render_target_texture("other")->is_loaded());
}

TEST(RecordingHardwareLifetimeTest, ObjectsMayOutliveTheirDevice)
{
    // Held by pointer so that the device can die first; the buffer and the texture are destroyed
    // after it, at the end of the test.
    auto hardware = std::make_unique<Hardware>("test");
    const auto buffer = hardware->create_vertex_buffer(true);
    const auto texture = hardware->create_texture(1, 0, 2, 2);
    hardware.reset();
    // The address sanitizer sees any touch of the dead device's list.
    EXPECT_TRUE(buffer->update(SimpleArray<float>(3), SimpleArray<float>(2)));
}

} // namespace
} // namespace norv::lib3d::hard::recording
