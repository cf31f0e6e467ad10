// Frames through lost devices, resets and window resizes.

#include <string>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/directx8/buffers.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::count_of;
using testing::has_line;

// Scenes are driven through the recording device, so the tests compare logged calls and captured
// output rather than pictures.
class FrameTest : public testing::RecordingDeviceTest {
protected:
    // Captures stdout around a single start_frame(), so out holds the log of that call alone and
    // is overwritten each time. The answer matters as much as the text: false means nothing may be
    // drawn this frame.
    bool frame(std::string& out)
    {
        ::testing::internal::CaptureStdout();
        const bool started = hardware->start_frame();
        out = ::testing::internal::GetCapturedStdout();
        return started;
    }
};

TEST_F(FrameTest, AFrameWaitsOnTheTargetDrawnTheFrameBefore)
{
    start();
    std::string out;
    ASSERT_TRUE(frame(out));
    // One target is drawn to and then the other is locked. A lock has to wait until drawing into
    // that surface is finished, which keeps the processor from running ahead of the card. The
    // whole list is compared, so an added or reordered call fails here.
    const std::vector<std::string> expected = {
        "TestCooperativeLevel",
        "SetRenderTarget(0, rt2)",
        "SetDepthStencilSurface(NULL)",
        "BeginScene",
        "SetFVF(0x2)",
        "DrawPrimitiveUP(TRIANGLELIST, 1, 12)",
        "EndScene",
        "LockRect(rt1, 2048)",
        "UnlockRect(rt1)",
        "GetAvailableTextureMem",
    };
    EXPECT_EQ(calls(), expected);
    // Emptied so that the checks below see the second frame only, where the two targets have
    // swapped roles.
    calls().clear();
    ASSERT_TRUE(frame(out));
    EXPECT_TRUE(has_line(calls(), "SetRenderTarget(0, rt1)"));
    EXPECT_TRUE(has_line(calls(), "LockRect(rt2, 2048)"));
}

TEST_F(FrameTest, ALostDeviceDropsDefaultPoolObjectsUntilItIsReset)
{
    start();
    // The flag decides what a loss does to the buffer: the one made with true is dropped, the one
    // made with false stays usable.
    std::unique_ptr<hard::VertexBuffer> dynamic = hardware->create_vertex_buffer(true);
    std::unique_ptr<hard::VertexBuffer> managed = hardware->create_vertex_buffer(false);
    const VertexBuffer::Floats positions = testing::floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const VertexBuffer::Floats coordinates = testing::floats({0, 0, 1, 0, 0, 1});
    ASSERT_TRUE(dynamic->update(positions, coordinates));
    ASSERT_TRUE(managed->update(positions, coordinates));

    device().lose_device();
    std::string out;
    // The first frame after a loss only notices it and drops resources. No reset is tried yet.
    EXPECT_FALSE(frame(out));
    EXPECT_EQ(out, "Hardware::start_frame() : D3DERR_DEVICELOST\nHardware::lose_resources()\n");
    EXPECT_FALSE(hardware->is_operational());
    EXPECT_FALSE(dynamic->is_operational());
    EXPECT_TRUE(managed->is_operational());
    // Updates while lost succeed and do nothing.
    calls().clear();
    EXPECT_TRUE(dynamic->update(positions, coordinates));
    EXPECT_TRUE(calls().empty());

    // The second frame finds the device ready and resets it, yet still answers false. Drawing
    // starts again with the third.
    EXPECT_FALSE(frame(out));
    EXPECT_EQ(out, "Hardware::start_frame() : D3DERR_DEVICENOTRESET\nHardware::restore_resources()\n");
    EXPECT_TRUE(hardware->is_operational());
    EXPECT_TRUE(frame(out));
    // The owner refills what was dropped.
    EXPECT_FALSE(dynamic->is_operational());
    ASSERT_TRUE(dynamic->update(positions, coordinates));
    EXPECT_TRUE(dynamic->is_operational());
}

TEST_F(FrameTest, AFailedResetIsRetriedEveryFrame)
{
    start();
    device().lose_device();
    std::string out;
    EXPECT_FALSE(frame(out));
    // Set after the loss has been noticed, so the next frame is the one that tries the reset.
    device().script().reset_fails = true;
    EXPECT_FALSE(frame(out));
    EXPECT_NE(out.find("Hardware::start_frame(): device->Reset() failed hr=-2005530516\n"), std::string::npos);
    EXPECT_FALSE(hardware->is_operational());
    device().script().reset_fails = false;
    // The reset now succeeds, but the frame that performs it is still refused, and the one after
    // it starts.
    EXPECT_FALSE(frame(out));
    EXPECT_TRUE(frame(out));
}

TEST_F(FrameTest, AResizeGoesThroughLossAndResetAndTheNextFrameDraws)
{
    start();
    std::unique_ptr<hard::VertexBuffer> dynamic = hardware->create_vertex_buffer(true);
    const VertexBuffer::Floats positions = testing::floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const VertexBuffer::Floats coordinates = testing::floats({0, 0, 1, 0, 0, 1});
    ASSERT_TRUE(dynamic->update(positions, coordinates));
    platform::move_window(handle, 0, 0, 100, 80);
    // Read back rather than taken as 100 by 80, because a window's client area can be smaller than
    // the window.
    const platform::Rect client = platform::get_client_rect(handle);
    std::string out;
    // Unlike a lost device, which takes two refused frames, a resize drops and restores everything
    // within one.
    EXPECT_FALSE(frame(out));
    EXPECT_EQ(out, "Hardware::start_frame() : window size changed\nHardware::lose_resources()\n"
                   "Hardware::restore_resources()\n");
    EXPECT_TRUE(has_line(calls(), "Reset(1, 0, 0)"));
    EXPECT_FALSE(dynamic->is_operational());
    EXPECT_EQ(hardware->get_width(), client.width());
    EXPECT_EQ(hardware->get_height(), client.height());
    EXPECT_TRUE(frame(out));
}

TEST_F(FrameTest, RenderTargetsLetGoOfTheirTexturesSoTheResetGoesThrough)
{
    start();
    std::unique_ptr<hard::RenderTarget> target = hardware->create_render_target("Mirror", 300, 200);
    // The target is used before the loss. Direct3D refuses to reset a device while default-pool
    // objects are alive, so a texture kept here would block recovery for good.
    ASSERT_TRUE(target->start_scene(-1, 1, 1, -1));
    device().lose_device();
    std::string out;
    EXPECT_FALSE(frame(out));
    // Every render target let go of its texture, so the reset goes through.
    EXPECT_FALSE(frame(out));
    EXPECT_TRUE(hardware->is_operational());
    // An exact count, so an object left over or made twice would show.
    EXPECT_EQ(device().default_pool_objects(), 2);
}

TEST_F(FrameTest, APresentThatFailsIsLogged)
{
    start();
    device().script().present_fails = true;
    ::testing::internal::CaptureStdout();
    // A failed present is only reported: end_frame() returns normally and the caller goes on.
    hardware->end_frame();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Present returned BAD status\n");
}

TEST_F(FrameTest, StoppingTheModeReleasesTheDevice)
{
    start();
    ::testing::internal::CaptureStdout();
    hardware->stop_mode();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Hardware::stop_mode()\nHardware::lose_resources()\n");
    EXPECT_FALSE(hardware->is_operational());
    // Once the mode is stopped a frame is refused, just as on a lost device.
    EXPECT_FALSE(hardware->start_frame());
}

} // namespace
} // namespace norv::lib3d::hard::directx8
