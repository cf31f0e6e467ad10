/*
 * Drives the frame rate overlay through a real game root and checks what it counts, writes and
 * draws. Files served from memory give a root whose active debug scene supplies the "FPS" text;
 * the tests then feed it updates and renders. An update adds time, while a render adds a frame and
 * writes the count once about a second has gathered. Drawing goes to a recording device, so the
 * items can be read back. The setup order matters: the text engine has to stand before the game
 * definition is made and has to outlast it.
 */
#include "game/frame_rate_overlay.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "game/game_definition.h"
#include "game/root.h"
#include "game/screen.h"
#include "game/screen_manager.h"
#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"

namespace game {
namespace {

using testing_support::failure_of;
using testing_support::text;

// fonts-dejavu-core (tools/setup.sh installs it).
std::string dejavu_sans()
{
    std::ifstream stream("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // ADD_FAILURE marks the test as failed without leaving the function, which still has to return
    // a value. Without the file the iterators yield an empty string.
    if (!stream)
        ADD_FAILURE() << "missing DejaVuSans.ttf";
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// What Text nodes stand on, made before and gone after the framework's
// game definition, which holds the debug scene: the text library, the text
// node type and a recording device with a mode on an offscreen window.
class TextEngine {
protected:
    TextEngine()
    {
        // All members are built by the time this body runs, so the manager and the window exist
        // before the device is registered and given its mode. The destructor body takes the device
        // out while the manager still stands.
        norv::lib3d::hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"Yes", "640", "480", "None"});
    }
    ~TextEngine() { norv::lib3d::hard::Manager::remove_hardware(&hardware); }

private:
    static bool start_headless()
    {
        // The last argument, 0, keeps a driver that is already set in the environment. The call
        // has to come before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        norv::xml::testing_support::ensure_log();
        return true;
    }

    // Members are built in declaration order, so this initialiser runs before window_ is made; the
    // flag is just a hook for the call.
    const bool headless_ = start_headless();
    const norv::lib3d::node::TextLibrary text_library_;
    const norv::lib3d::hard::Manager::Creator devices_;
    norv::WindowCreator window_{640, 480, false};
    const norv::lib3d::node::TextNodeTypes text_types_;

protected:
    norv::lib3d::hard::recording::Hardware hardware{"overlay"};
};

// The fixture's game with "Debug" active: the "FPS" text sits inside a panel
// beside a "Label" text; the screens look at 640 x 480 from 50 units away.
const char* const debug_game = "<Game><ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow>"
                               "<Debug Activate='true'><Resource Path='data/debug.scene'/></Debug></Game>";
// Label is a sibling of Panel, so finding both texts drawn shows that drawing is not limited to
// the FPS node. Panel has no position, which leaves FPS at 20, 460 in the scene.
const char* const debug_scene =
    "<Scene><CameraParallel Name='Camera' Width='640' Height='480' NearPlane='1' FarPlane='100'/>"
    "<Node Name='Panel'><Text Name='FPS' Font='data/fonts/hud.font' Text='--' Position='20 460 0'/></Node>"
    "<Text Name='Label' Font='data/fonts/hud.font' Text='fps' Position='80 460 0'/></Scene>";

// TextEngine is the first base, so it is constructed before FrameworkTest and destroyed after it.
// It is a private base, and the using declaration at the end opens hardware to the test classes
// derived from this fixture.
class FrameRateOverlayTest : private TextEngine, public testing_support::FrameworkTest {
protected:
    FrameRateOverlayTest() { serve_debug(debug_scene); }

    void serve_debug(const std::string& scene)
    {
        auto files = testing_support::framework_files();
        files["data/fonts/dejavusans.ttf"] = dejavu_sans();
        files["data/fonts/hud.font"] = "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='22' Color='1 1 1'/>";
        // This replaces the fixture's camera, which has no position. The debug texts lie at z = 0,
        // 50 units from z = -50 and so between the planes at 1 and 100.
        files["data/view.camera"] = "<Camera><CameraParallel Width='640' Height='480' NearPlane='1' FarPlane='100' "
                                    "Position='320 240 -50'/></Camera>";
        files["data/debug.game"] = debug_game;
        files["data/debug.scene"] = scene;
        serve(files);
    }

    // One frame as the application runs it: the update, then the render.
    void frame(double seconds)
    {
        // The update comes first so that the render sees this frame's time: after 0.5 and 0.49 the
        // second render finds 0.99 gathered and writes 2. The other way round it would find 0.5.
        root->Update(seconds);
        root->GetScreenManager().GetCurrentScreen()->Render(hardware, root->GetOverlay());
    }

    FrameRateOverlay& overlay()
    {
        // Fatal gtest assertions need a void function, so a missing overlay throws here; the test
        // then fails instead of dereferencing null.
        if (root->GetOverlay() == nullptr)
            throw norv::Gluck("FrameRateOverlayTest", "no overlay");
        return *root->GetOverlay();
    }

    std::string shown() { return text(overlay().GetText().get_text()); }

    // A definition read from the game text, with the fixture's backends.
    std::unique_ptr<GameDefinition> read(const char* game)
    {
        auto read = std::make_unique<GameDefinition>();
        // The fixture registered its creators on its own definition, so a new one has to be given
        // them. They capture the fixture, so the result must not outlive it.
        read->GetBackendFactory() = definition.GetBackendFactory();
        if (!norv::xml::testing_support::load(game, *read, "Game"))
            ADD_FAILURE() << "the game does not load: " << game;
        return read;
    }

    using TextEngine::hardware;
};

TEST_F(FrameRateOverlayTest, TheCountIsWrittenOnceASecondHasAboutGone)
{
    // The text is the plain number of frames, not a rate divided by the time: one frame of 2.5
    // seconds shows 1. In the last case ten frames of 0.1 write 10, and 0.1 + 0.1 + 0.4 + 0.3
    // leaves four frames and 0.9 seconds.
    const struct {
        std::vector<double> frames;
        const char* shown;
        int frames_left;
        double seconds_left;
    } cases[] = {
        // Not yet: 0.02 short of a second.
        {{0.5, 0.48}, "--", 2, 0.98},
        // Within 0.01 of a second, below and above.
        {{0.5, 0.49}, "2", 0, 0},
        {{0.5, 0.505}, "2", 0, 0},
        // Beyond 1.01.
        {{0.51, 0.51}, "2", 0, 0},
        {{2.5}, "1", 0, 0},
        {{0.25, 0.25, 0.25, 0.25}, "4", 0, 0},
        // The count starts again after it is written.
        {{0.5, 0.49, 0.3, 0.3}, "2", 2, 0.6},
        {{0.5, 0.49, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, "10", 0, 0},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.4, 0.3}, "10", 4, 0.9},
    };
    for (const auto& c : cases) {
        const auto debug = read(debug_game);
        root = debug->CreateRoot(nullptr);
        for (double seconds : c.frames)
            frame(seconds);
        EXPECT_EQ(shown(), c.shown) << c.frames.size() << " frames, first " << c.frames[0];
        EXPECT_EQ(overlay().GetFrames(), c.frames_left) << c.shown;
        EXPECT_NEAR(overlay().GetSeconds(), c.seconds_left, 1e-9) << c.shown;
        // The root goes before debug, the definition it was built from, leaves scope at the end of
        // the pass.
        root.reset();
    }
}

TEST_F(FrameRateOverlayTest, OnlyRendersCountFrames)
{
    start("data/debug.game");
    // Five updates gather 1.5 seconds, well past the mark, yet the time is not reset; the single
    // render below then counts itself and writes 1.
    for (int update = 0; update < 5; ++update)
        root->Update(0.3);
    EXPECT_EQ(overlay().GetFrames(), 0);
    EXPECT_NEAR(overlay().GetSeconds(), 1.5, 1e-9);
    root->GetScreenManager().GetCurrentScreen()->Render(hardware, root->GetOverlay());
    EXPECT_EQ(shown(), "1");
}

TEST_F(FrameRateOverlayTest, TheOverlayTakesTheCameraChildAndTheFpsTextBelowThePanel)
{
    start("data/debug.game");
    norv::lib3d::node::Node& camera = overlay().GetCamera();
    EXPECT_EQ(text(camera.get_name().get_name()), "Camera");
    EXPECT_EQ(camera.get_parent(), camera.get_root());
    norv::lib3d::node::Text& fps = overlay().GetText();
    EXPECT_EQ(text(fps.get_name().get_name()), "FPS");
    EXPECT_EQ(text(fps.get_parent()->get_name().get_name()), "Panel");
    EXPECT_EQ(fps.get_root(), camera.get_root());
}

TEST_F(FrameRateOverlayTest, TheWholeDebugSceneJoinsTheScreensDrawing)
{
    start("data/debug.game");
    Screen& screen = *root->GetScreenManager().GetCurrentScreen();
    // The screen's own scene draws nothing; whatever is drawn is the overlay.
    screen.Render(hardware, nullptr);
    screen.Render(hardware, root->GetOverlay());
    const auto& drawings = hardware.get_drawings();
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_TRUE(drawings[0].items.empty());
    // The keys are the x and y translations in the last column of the world matrix, so items at
    // one place share a key. Exact float keys work because 20, 80 and 460 have exact float values.
    std::map<std::pair<float, float>, int> items_at;
    for (const norv::lib3d::RenderItem& item : drawings[1].items)
        ++items_at[{item.world(0, 3), item.world(1, 3)}];
    // "FPS" and its sibling "Label", through the screen's camera.
    EXPECT_EQ(items_at.size(), 2u);
    EXPECT_TRUE(items_at.count({20.0f, 460.0f}));
    EXPECT_TRUE(items_at.count({80.0f, 460.0f}));
}

TEST_F(FrameRateOverlayTest, AnFpsNodeThatIsNoTextFailsTheRoot)
{
    // The second scene does hold a Text called FPS, but below a plain Node of the same name: the
    // outer node is the one that decides. The third spells the name Fps.
    const char* const scenes[] = {
        "<Scene><CameraParallel Name='Camera'/><Node Name='FPS'/></Scene>",
        "<Scene><CameraParallel Name='Camera'/><Node Name='Panel'><Node Name='FPS'>"
        "<Text Name='FPS' Font='data/fonts/hud.font'/></Node></Node></Scene>",
        "<Scene><CameraParallel Name='Camera'/><Text Name='Fps'/></Scene>",
    };
    for (const char* scene : scenes) {
        serve_debug(scene);
        const auto debug = read(debug_game);
        EXPECT_EQ(failure_of([&] { debug->CreateRoot(nullptr); }),
                  (std::vector<std::string>{"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}))
            << scene;
    }
    // A font that does not load fails naming the font.
    serve_debug("<Scene><CameraParallel Name='Camera'/><Text Name='FPS' Font='data/fonts/none.font'/></Scene>");
    const auto debug = read(debug_game);
    // The font's own error comes through unchanged, not turned into the "Parse failed" of the
    // scenes above.
    EXPECT_EQ(failure_of([&] { debug->CreateRoot(nullptr); }),
              (std::vector<std::string>{"norv::font::GenericFontRep::GenericFontRep", "load() failed",
                                        "data/fonts/none.font"}));
}

TEST_F(FrameRateOverlayTest, AnInactiveDebugSceneGivesNoOverlay)
{
    // The Unknown element would make the parse fail, so getting a root at all shows that the scene
    // was not parsed.
    serve_debug("<Scene><Unknown/></Scene>");
    const auto debug = read("<Game><ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow>"
                            "<Debug Activate='false'><Resource Path='data/debug.scene'/></Debug></Game>");
    root = debug->CreateRoot(nullptr);
    EXPECT_EQ(root->GetOverlay(), nullptr);
    root->Update(2);
    root->GetScreenManager().GetCurrentScreen()->Render(hardware, root->GetOverlay());
    EXPECT_TRUE(hardware.get_drawings().back().items.empty());
}

} // namespace
} // namespace game
