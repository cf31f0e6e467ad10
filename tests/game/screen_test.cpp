/*
 * Builds screens from small XML texts served as files and checks the result: the scene tree, the
 * camera, the properties, the backend, the pointer state and the failures of bad files. The tests
 * go through build, which serves the files and has a StaticResourceScreenReference construct a
 * screen against the fixture's Root. Backends write to the shared log, so creation, start and
 * deletion can be compared in order; the start waits for a root.Update call. The rendering tests
 * add a window and a recording hardware whose drawings they count.
 */
#include "game/screen.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/application_service.h"
#include "game/debug_service.h"
#include "game/delayed_call_service.h"
#include "game/properties.h"
#include "game/root.h"
#include "game/screen_reference.h"
#include "game_test_support.h"
#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/root_node.h"

namespace game {
namespace {

using testing_support::failure_of;
using testing_support::Log;
using testing_support::LoggingBackend;
using testing_support::text;

// The node's name matters: the tests and LookingBackend search for "thing" to tell whether this
// scene is in the tree.
const char* const scene = "<Scene><Node Name='thing' Position='1 2 3'/></Scene>";
// Has no Camera element around it, so a test can put it straight into a screen, into a camera
// file, or twice into one screen.
const char* const camera = "<CameraParallel Width='800' Height='600' NearPlane='1' FarPlane='100'/>";

// Puts scene_content inside the root scene and rest after it, as a sibling of that scene. The
// texts go in unescaped, so they must be well-formed XML unless a failure is wanted.
std::string screen_file(const std::string& backend, const std::string& scene_content,
                        const std::string& rest = "")
{
    return "<Screen BackendClass='" + backend + "'><Scene RootName='ScreenRoot'>" + scene_content + "</Scene>" + rest +
           "</Screen>";
}

// Checks, when the backend dies, that the scene is still there.
class LookingBackend : public LoggingBackend {
public:
    using LoggingBackend::LoggingBackend;
    // Runs while the screen is being deleted and walks the scene through the site, so the screen
    // has to delete its backend before its root node. The other order would leave this search in a
    // dead tree.
    ~LookingBackend() override { saw_scene = GetSite()->GetRootNode()->find_node("thing", true) != nullptr; }
    // Static because the backend is gone when the test reads the answer. A test sets it to false
    // first, so a value from an earlier run can't make it pass.
    static inline bool saw_scene = false;
};

class ScreenTest : public testing_support::EngineTest {
protected:
    ScreenTest()
    {
        root.RegisterService(std::make_unique<DebugService>());
        // Both creators capture the fixture and make a new backend whenever a screen names their
        // class. No creator is registered for "Foo", which one of the bad screens depends on.
        root.GetBackendFactory().RegisterBackendCreator("Logging",
                                                        [this] { return std::make_unique<LoggingBackend>("b", log); });
        root.GetBackendFactory().RegisterBackendCreator(
            "Looking", [this] { return std::make_unique<LookingBackend>("looking", log); });
    }

    // Serves the screen as data/a.screen and the shared scene as data/a.scene, together with the
    // files in more; entries of more under those two names are overwritten. The reference is a
    // local, so the returned screen has to live on without it.
    std::unique_ptr<Screen> build(const std::string& screen, std::map<std::string, std::string> more = {})
    {
        more["data/a.screen"] = screen;
        more["data/a.scene"] = scene;
        serve(more);
        StaticResourceScreenReference reference(norv::FilesystemString("data/a.screen", true));
        return reference.ConstructScreen(root);
    }

    // Declared before root, so it is destroyed after it: the backend creators that root holds
    // write to this log.
    Log log;
    Root root{nullptr};
};

TEST_F(ScreenTest, AScreenFileBuildsItsSceneCameraPropertiesAndBackend)
{
    auto screen = build(screen_file("Logging", "<Resource Path='data/a.scene'/><Camera>" + std::string(camera) +
                                                   "</Camera>",
                                    "<Properties><Property Name='speed' Value='2.5'/></Properties>"));
    ScreenImpl& impl = screen->GetImpl();
    norv::lib3d::node::RootNode* scene_root = impl.GetRootNode();
    EXPECT_EQ(text(scene_root->get_name().get_name()), "ScreenRoot");
    ASSERT_NE(scene_root->find_node("thing", false), nullptr);
    norv::lib3d::node::Camera* made = impl.GetCamera();
    ASSERT_NE(made, nullptr);
    // The camera text gives no name, so "Camera" is set by the loading, while the type name is
    // that of the element.
    EXPECT_EQ(text(made->get_name().get_name()), "Camera");
    EXPECT_EQ(made->get_parent(), scene_root);
    EXPECT_EQ(text(made->get_type().get_name()), "CameraParallel");
    ASSERT_NE(screen->GetProperties(), nullptr);
    // The file's 2.5 differs from the 0 passed in, so the value must have come from the Properties
    // element.
    EXPECT_EQ(screen->GetProperties()->GetDouble("speed", 0), 2.5);
    EXPECT_TRUE(impl.GetPointerInput().IsEnabled());
    // The backend starts once the screen is built, on the next drain.
    EXPECT_EQ(log, (Log{"new b"}));
    EXPECT_EQ(impl.GetBackend()->GetSite(), &impl);
    root.Update(0);
    EXPECT_EQ(log, (Log{"new b", "init b"}));
}

// The camera sits two files deep: the screen names outer.camera, which names inner.camera, which
// holds the element. It must end up as an inline one does, named Camera and directly under the
// root node.
TEST_F(ScreenTest, ACameraComesFromACameraFileThroughOthers)
{
    auto screen = build(screen_file("", "<Camera><Resource Path='data/outer.camera'/></Camera>"),
                        {{"data/outer.camera", "<Camera><Resource Path='data/inner.camera'/></Camera>"},
                         {"data/inner.camera", "<Camera>" + std::string(camera) + "</Camera>"}});
    norv::lib3d::node::Camera* made = screen->GetImpl().GetCamera();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(text(made->get_name().get_name()), "Camera");
    EXPECT_EQ(made->get_parent(), screen->GetImpl().GetRootNode());
    EXPECT_EQ(screen->GetImpl().GetBackend(), nullptr);
    // A later camera replaces the earlier one, which leaves the scene.
    auto twice = build(screen_file("", "<Camera>" + std::string(camera) + "</Camera><Camera>" + camera + "</Camera>"));
    // The scene holds nothing but the two cameras, so a count of 2 would mean that the first one
    // was left behind.
    EXPECT_EQ(twice->GetImpl().GetRootNode()->get_children().size(), 1u);
}

// A failure is a list of three texts: the place that raised it, the message and the file
// concerned. A missing scene is reported as data/none.scene and not as the screen that refers to
// it, while a bad element written inline is reported as data/a.screen. Of the camera files that
// name each other, ping, pong and ping again, the one reached a second time is named.
TEST_F(ScreenTest, ABadScreenFailsNamingTheFileThatFailed)
{
    const std::string good_camera = "<Camera>" + std::string(camera) + "</Camera>";
    const struct {
        std::string screen;
        std::map<std::string, std::string> files;
        std::vector<std::string> failure;
    } cases[] = {
        {"<Screen><Controls/>" + screen_file("", "") + "</Screen>",
         {},
         {"game::ScreenDefinition::OnNode", "Cannot load animations if a root screen node isn't defined",
          "data/a.screen"}},
        {screen_file("Foo", ""),
         {},
         {"game::ScreenDefinition::OnEndNode", "Unable to create screen backend class named \"Foo\"",
          "data/a.screen"}},
        {"<Screen/>",
         {},
         {"game::ScreenDefinition::CreateScreen",
          "Unable to construct screen without a root node. Maybe you've double-called CreateScreen?",
          "data/a.screen"}},
        {screen_file("", "<Resource Path='data/none.scene'/>"),
         {},
         {"game::SceneLoader::tryLoadRoot", "load() failed", "data/none.scene"}},
        {screen_file("", "<Resource Path='data/bad.scene'/>"),
         {{"data/bad.scene", "<Scene><Unknown/></Scene>"}},
         {"game::SceneLoader::tryLoadRoot", "load() failed", "data/bad.scene"}},
        {screen_file("", "<Resource Path='data/bad.scene'/>"),
         {{"data/bad.scene", "<Other/>"}},
         {"game::SceneLoader::tryLoadRoot", "load() failed", "data/bad.scene"}},
        {screen_file("", "<Camera><Resource Path='data/none.camera'/></Camera>"),
         {},
         {"game::CameraDefinition::OnNode", "load() failed", "data/none.camera"}},
        {screen_file("", "<Camera><Resource Path='data/self.camera'/></Camera>"),
         {{"data/self.camera", "<Camera><Resource Path='data/self.camera'/></Camera>"}},
         {"game::CameraDefinition::OnNode", "Camera file names itself", "data/self.camera"}},
        {screen_file("", "<Camera><Resource Path='data/ping.camera'/></Camera>"),
         {{"data/ping.camera", "<Camera><Resource Path='data/pong.camera'/></Camera>"},
          {"data/pong.camera", "<Camera><Resource Path='data/ping.camera'/></Camera>"}},
         {"game::CameraDefinition::OnNode", "Camera file names itself", "data/ping.camera"}},
        {screen_file("", "<Camera><Node/></Camera>"),
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
        {screen_file("", "<Camera><NoSuchType/></Camera>"),
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
        {screen_file("", good_camera, "<Controls><Knob/></Controls>"),
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
        {"<Screen Other='1'/>",
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
        {screen_file("", "", "<Properties><Other/></Properties>"),
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
        {"<Other/>",
         {},
         {"game::StaticResourceScreenReference::ConstructScreen", "load() failed", "data/a.screen"}},
    };
    // The cases share one root, so a failed build must leave nothing in it that changes the next
    // result. The screen text is printed on a mismatch, as the cases have no names.
    for (const auto& c : cases) {
        EXPECT_EQ(failure_of([&] { build(c.screen, c.files); }), c.failure) << c.screen;
    }
    // Cut short, garbage, missing: the screen file is named.
    for (const std::string& broken : {std::string("<Screen><Scene>"), std::string("\x01\xff garbage")}) {
        const auto failure = failure_of([&] { build(broken); });
        // Stops the test on a shorter list, which the index 2 below would read past.
        ASSERT_EQ(failure.size(), 3u) << broken;
        EXPECT_EQ(failure[2], "data/a.screen");
    }
    // With no files served, a missing screen fails with the same first two texts as one with an
    // unknown element; only the path differs.
    serve({});
    StaticResourceScreenReference missing(norv::FilesystemString("data/missing.screen", true));
    EXPECT_EQ(failure_of([&] { missing.ConstructScreen(root); }),
              (std::vector<std::string>{"game::StaticResourceScreenReference::ConstructScreen", "load() failed",
                                        "data/missing.screen"}));
}

TEST_F(ScreenTest, ScenesOfOneScreenShareOneBudget)
{
    // One load of 60000 nodes stays under the limit of 100000. Two loads make 120000, which would
    // pass if each scene file had a count of its own, so the second build below shows that the
    // count belongs to the screen.
    std::string big = "<Scene>";
    for (int i = 0; i < 60000; ++i)
        big += "<Node/>";
    big += "</Scene>";
    EXPECT_EQ(build(screen_file("", "<Resource Path='data/big.scene'/>"), {{"data/big.scene", big}})
                  ->GetImpl()
                  .GetRootNode()
                  ->get_children()
                  .size(),
              60000u);
    const auto failure = failure_of([&] {
        build(screen_file("", "<Resource Path='data/big.scene'/><Resource Path='data/big.scene'/>"),
              {{"data/big.scene", big}});
    });
    // The list must have its three texts before the message and the file are read by index.
    ASSERT_EQ(failure.size(), 3u);
    EXPECT_EQ(failure[1], "Scene holds more than 100000 nodes");
    EXPECT_EQ(failure[2], "data/big.scene");
}

TEST_F(ScreenTest, TheBackendDiesBeforeTheSceneItLooksAt)
{
    LookingBackend::saw_scene = false;
    // The screen dies as soon as it is built, with no update in between, so the backend's
    // OnInitialized is still waiting in root when the backend is deleted.
    build(screen_file("Looking", "<Resource Path='data/a.scene'/>")).reset();
    EXPECT_TRUE(LookingBackend::saw_scene);
    EXPECT_EQ(log, (Log{"new looking", "delete looking"}));
    // The posted OnInitialized of a backend that is gone does nothing.
    root.Update(0);
    // A third entry would mean that the waiting call had reached the deleted backend.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ScreenTest, AScreenBuiltWhileLoadingTakesInputOnceLoadingFinishes)
{
    ApplicationService* application = root.GetService<ApplicationService>();
    // Loading has to begin before the build: the screen then starts with its input off and turns
    // it on at the end of loading. With no loading under way, as in the first test, input is on at
    // once.
    application->BeginLoading();
    auto screen = build(screen_file("", ""));
    input::PointingDeviceInputManagerImpl& input = screen->GetImpl().GetPointerInput();
    EXPECT_FALSE(input.IsEnabled());
    application->EndLoading();
    EXPECT_TRUE(input.IsEnabled());
    // Input can still be turned off by hand after the end of loading has turned it on.
    screen->GetImpl().SetInputEnabled(false);
    EXPECT_FALSE(input.IsEnabled());
    // The screen goes before the next EndLoading, where a connection left behind would call into a
    // deleted object.
    screen.reset();
    // The dead screen's connection went with it.
    application->EndLoading();
}

class ScreenRenderTest : public ScreenTest {
protected:
    ScreenRenderTest() { hardware.set_mode(creator.get_window(), {"Yes", "800", "600", "None"}); }

    // Declared before the hardware, so the window is destroyed after the hardware that was given
    // it. Both exist before the constructor's body sets the mode.
    norv::WindowCreator creator{512, 384, false};
    norv::lib3d::hard::recording::Hardware hardware{"screens"};
};

TEST_F(ScreenRenderTest, AScreenDrawsItsSceneThroughItsCamera)
{
    auto screen = build(screen_file("", "<Resource Path='data/a.scene'/><Camera>" + std::string(camera) +
                                            "</Camera>"));
    screen->Render(hardware, nullptr);
    ASSERT_EQ(hardware.get_drawings().size(), 1u);
    // With null as the second argument the hardware itself is the target of the drawing.
    EXPECT_EQ(hardware.get_drawings()[0].target, &hardware);
    // Render leaves the screen's camera set as the current one.
    EXPECT_EQ(norv::lib3d::node::Camera::get_current(), screen->GetImpl().GetCamera());
    screen->Render(hardware, nullptr);
    // The recording adds up over calls, so the second render brings the count from 1 to 2.
    EXPECT_EQ(hardware.get_drawings().size(), 2u);
}

TEST_F(ScreenRenderTest, AScreenWithoutACameraDrawsNothingAndSaysSoOnce)
{
    auto screen = build(screen_file("", "<Resource Path='data/a.scene'/>"));
    const norv::math::Matrix4<float>& to_world = screen->GetImpl().GetPointerInput().GetPointerToWorld();
    // Without a camera the matrix is the identity, so a pointer position passes through it
    // unchanged.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(to_world(row, column), row == column ? 1.0f : 0.0f);
    }
    // Capturing starts after the build, so the text compared below comes from the two renders
    // alone. One line from two calls shows that the message isn't repeated.
    testing::internal::CaptureStdout();
    screen->Render(hardware, nullptr);
    screen->Render(hardware, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Screen has no camera; it draws nothing\n");
    EXPECT_TRUE(hardware.get_drawings().empty());
}

TEST_F(ScreenTest, ThePointerReachesTheWorldThroughTheCamera)
{
    auto screen = build(screen_file("", "<Camera><CameraParallel Width='800' Height='600' NearPlane='1' "
                                        "FarPlane='100' Position='100 50 0'/></Camera>"));
    const norv::math::Matrix4<float>& to_world = screen->GetImpl().GetPointerInput().GetPointerToWorld();
    // The point (1, 1) is the upper right corner of the view. Half of 800 x 600 is (400, 300), and
    // the camera's position (100, 50) is added, which gives (500, 350).
    const norv::math::Vector3<float> corner = to_world * norv::math::Vector3<float>(1, 1, 0);
    EXPECT_NEAR(corner.x, 100 + 400, 1e-3);
    EXPECT_NEAR(corner.y, 50 + 300, 1e-3);
}

} // namespace
} // namespace game
