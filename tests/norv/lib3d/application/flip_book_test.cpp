// A flip-book shown frame after frame through the application's frame step:
// its picture is read once, however many frames it is drawn.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d {
namespace {

using testing_support::Files;
using testing_support::StagedApplication;

// The staged application over a source the test keeps, to read what was
// asked of it.
class CountingApplication : public StagedApplication {
public:
    explicit CountingApplication(norv::testing_support::RecordingSource& source)
        : logs::Creator(String()),
          resource::Creator([&source] { return std::make_unique<norv::testing_support::Forwarding>(source); }),
          WindowCreator(512, 384, true),
          RecordingDevices(testing_support::Stage{}),
          StagedApplication(testing_support::Stage{})
    {
    }
};

TEST(FlipBook, AShownFlipBookReadsItsPictureOnce)
{
    // Four frames side by side, a quarter of a second each, looping.
    const std::string scene =
        "<Scene><CameraParallel Name='Camera' Width='64' Height='48' NearPlane='1' FarPlane='100'/>"
        "<Animation2D Name='flip' Position='0 0 -10' Start='run'><SpanSequence Name='run' Image='strip' "
        "FramesInFile='4' FrameStart='0' FrameEnd='3' FrameTime='0.25' LoopType='FORWARD' Width='8' Height='8'/>"
        "</Animation2D></Scene>";
    norv::testing_support::RecordingSource source(
        Files{{"flip.scene", scene},
              {"strip.bmp", norv::testing_support::bmp_picture(16, 4, [](int x, int) {
                   return 0xFF000000u | static_cast<std::uint32_t>(x / 4 * 60);
               })}});
    CountingApplication application(source);
    node::RootNode root("flip root");
    node::Camera* camera = Application::load_root(&root, nullptr, FilesystemString("flip", true), Atom("Camera"));
    // A hundred frames, and as many more as the loader takes to serve it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0; frame < 100 || application.get_peak_pending() != 0; ++frame) {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        application.ticks += 16;
        application.update(1.0 / 64);
        RenderContext context;
        camera->prepare_render(application.get_hardware(), context);
        ASSERT_TRUE(application.get_hardware()->start_frame());
        application.get_hardware()->render(context, *application.get_hardware());
    }
    const auto asked = source.asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "strip.bmp"), 1);
}

} // namespace
} // namespace norv::lib3d
