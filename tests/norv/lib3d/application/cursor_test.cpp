// The cursor scene: loading and replacing it, its failures, where its node
// follows the pointer under either kind of camera, its click animation, and
// drawing it over the frame.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/root_node.h"
#include "platform/synthetic_input.h"

namespace norv::lib3d {
namespace {

using testing_support::Files;
using testing_support::StagedApplication;

// The depth of -10 comes from the scene, not the pointer. The tests expect to read it back
// unchanged as z, and the perspective test scales by it.
const std::string cursor_node = "<Node Name='Cursor' Position='0 0 -10'/>";
// The view is twice the size of the 400 x 300 client area used below and centred on the origin, so
// x runs from -400 to 400 and y from 300 at the top to -300.
const std::string parallel =
    "<CameraParallel Name='Camera' Width='800' Height='600' NearPlane='1' FarPlane='100'/>";
const std::string perspective = "<CameraPerspective Name='Camera' Fov='1' Aspect='1' NearPlane='1' FarPlane='100'/>";

// A track of two seconds.
std::string animation(const char* length = "2")
{
    // The length is pasted in as the time of the second key, so by default the track runs from 0
    // to 2 seconds, the duration the click test expects.
    return std::string(R"(<Animation><double><PrimitiveAnimation Target="Cursor" Param="Alpha"><Envelope><Keys>)") +
           R"(<Key Time="0" Value="0" Linear="1"/><Key Time=")" + length +
           R"(" Value="1"/></Keys></Envelope></PrimitiveAnimation></double></Animation>)";
}

Files cursors()
{
    // One cursor name stands for two files, a .scene and an .anim. "nocamera" needs no .anim
    // because its load already stops at the missing camera, and "noanim" lacks one so that its
    // load fails there.
    return {
        {"flat.scene", "<Scene>" + parallel + cursor_node + "</Scene>"},
        {"flat.anim", animation()},
        {"deep.scene", "<Scene>" + perspective + cursor_node + "</Scene>"},
        {"deep.anim", animation()},
        {"still.scene", "<Scene>" + parallel + cursor_node + "</Scene>"},
        {"still.anim", "<Animation/>"},
        {"nocursor.scene", "<Scene>" + parallel + "</Scene>"},
        {"nocursor.anim", animation()},
        {"nocamera.scene", "<Scene>" + cursor_node + "</Scene>"},
        {"noanim.scene", "<Scene>" + parallel + cursor_node + "</Scene>"},
    };
}

// The cursor node's position after a frame with the pointer at (x, y) of
// a 400 x 300 client area.
math::Vector3<float> cursor_at(StagedApplication& application, int x, int y)
{
    // The size is set on each call, so pointer coordinates are always relative to the same area.
    application.get_window().set_client_size(400, 300);
    platform::synthetic::pointer_at(application.window(), x, y);
    // The node moves during the step, so the pointer has to be placed before it. The read below
    // needs a loaded cursor, as the node is null without one.
    application.update(0.01);
    return application.get_cursor_node()->get_position();
}

TEST(Application3DCursor, AParallelCameraMapsTheClientAreaOntoItsView)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("flat", true), false);
    const math::Vector3<float> corner = cursor_at(application, 0, 0);
    EXPECT_FLOAT_EQ(corner.x, -400);
    EXPECT_FLOAT_EQ(corner.y, 300);
    EXPECT_FLOAT_EQ(corner.z, -10);
    // x is (300 / 400 - 0.5) * 800 = 200. y counts upwards, so it is (0.5 - 75 / 300) * 600 = 150.
    const math::Vector3<float> quarter = cursor_at(application, 300, 75);
    EXPECT_FLOAT_EQ(quarter.x, 200);
    EXPECT_FLOAT_EQ(quarter.y, 150);
}

TEST(Application3DCursor, APerspectiveCameraMapsTheCentreOntoItsAxisAtAnyDepth)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("deep", true), false);
    const math::Vector3<float> centre = cursor_at(application, 200, 150);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    // Three quarters across, at depth -10 under a field of view of 1.
    const double t = std::cos(0.5) / std::sin(0.5);
    const math::Vector3<float> right = cursor_at(application, 300, 150);
    // t is the cotangent of half the field of view, about 1.83. The pointer is 0.25 of the width
    // from the centre, and that width at depth -10 is -10 * 2 / t, so x is about -2.73, its sign
    // coming from the depth.
    EXPECT_NEAR(right.x, 0.25 * -10 * 2 / t, 1e-4);
}

TEST(Application3DCursor, AnEmptyClientAreaLeavesTheCursorWhereItWas)
{
    // Either side alone being zero is enough. The last area has its right edge before its left
    // one, so its width is -5 and a test for zero alone would not catch it.
    const platform::Rect empty_areas[] = {{0, 0, 0, 0}, {0, 0, 0, 300}, {0, 0, 400, 0}, {10, 10, 5, 300}};
    for (const platform::Rect& area : empty_areas) {
        SCOPED_TRACE(std::to_string(area.width()) + " x " + std::to_string(area.height()));
        StagedApplication application({.files = cursors()});
        application.change_cursor(FilesystemString("flat", true), false);
        // Puts the cursor somewhere other than the origin first, so that a kept position can be
        // told apart from a reset one.
        ASSERT_FLOAT_EQ(cursor_at(application, 300, 75).x, 200);
        // From here on this area replaces the real window's, even though cursor_at goes on
        // resizing the window.
        application.client_area = area;
        // With a usable area this pointer would give (-400, 300), so the old values show that no
        // new position was computed.
        const math::Vector3<float> kept = cursor_at(application, 0, 0);
        EXPECT_FLOAT_EQ(kept.x, 200);
        EXPECT_FLOAT_EQ(kept.y, 150);
        EXPECT_FLOAT_EQ(kept.z, -10);
    }
}

TEST(Application3DCursor, TheCursorScenesFailuresNameTheirFile)
{
    const struct {
        const char* scene;
        const char* where;
        const char* what;
        const char* resource;
    } cases[] = {
        {"missing", "norv::lib3d::Application::load_root", "load() failed", "missing.scene"},
        {"nocamera", "norv::lib3d::Application::load_root", "Camera not found", "nocamera.scene"},
        {"noanim", "norv::lib3d::Application::load_root", "load() failed", "noanim.anim"},
        {"nocursor", "norv::lib3d::Application::change_cursor", "Cursor node not found", "nocursor.scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        StagedApplication application({.files = cursors()});
        // A working cursor is loaded first, so the checks after the failure show that it was
        // removed and not just that it was never there.
        application.change_cursor(FilesystemString("flat", true), false);
        try {
            application.change_cursor(FilesystemString(c.scene, true), false);
            ADD_FAILURE() << "loaded";
        } catch (const GluckBadResource& gluck) {
            // The place tells the stages apart: load_root reports a missing file or camera, while
            // the cursor node is looked for afterwards by change_cursor itself.
            EXPECT_EQ(gluck.get_where(), String(c.where));
            EXPECT_EQ(gluck.get_what(), String(c.what));
            EXPECT_EQ(gluck.get_resource().get_text(), String(c.resource));
        }
        // The old scene is gone; nothing is left to draw.
        EXPECT_EQ(application.get_cursor_node(), nullptr);
        // The root itself stays and can still be asked for its cameras; only its content has gone.
        EXPECT_TRUE(application.get_cursor_root().get_cameras().empty());
    }
}

TEST(Application3DCursor, AFailedChangeCanBeTriedAgain)
{
    Files files = cursors();
    StagedApplication application({.files = files});
    EXPECT_THROW(application.change_cursor(FilesystemString("nocursor", true), false), GluckBadResource);
    // The failed name must not be remembered as the current one, or this call would count as no
    // change and return without throwing.
    EXPECT_THROW(application.change_cursor(FilesystemString("nocursor", true), false), GluckBadResource);
}

TEST(Application3DCursor, TheSameNameChangesNothingAndAnEmptyNameRemovesTheScene)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("flat", true), false);
    node::Node* cursor = application.get_cursor_node();
    application.change_cursor(FilesystemString("flat", true), false);
    // The same node is still in place, so pointers to it stay valid across a repeated call.
    EXPECT_EQ(application.get_cursor_node(), cursor);
    application.change_cursor(FilesystemString(), false);
    EXPECT_EQ(application.get_cursor_node(), nullptr);
    EXPECT_TRUE(application.get_cursor_root().get_children().empty());
}

TEST(Application3DCursor, PressAndReleasePlayTheClickAnimationsHalves)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("flat", true), true);
    ASSERT_EQ(application.get_cursor_duration(), 2.0);
    // A press plays from 0 to half the duration, here 1.0, and the release plays the rest from 1.0
    // to 2.0.
    application.send(platform::wm_lbuttondown);
    EXPECT_EQ(application.get_click_time(), 0.0);
    EXPECT_EQ(application.get_click_stop(), 1.0);
    application.update(0.5);
    EXPECT_DOUBLE_EQ(application.get_cursor_animation().get_time(), 0.5);
    // 0.5 + 5 would run past the end, so the time is held at the stop of 1.0 until the button is
    // released.
    application.update(5);
    EXPECT_DOUBLE_EQ(application.get_cursor_animation().get_time(), 1.0);
    application.send(platform::wm_lbuttonup);
    EXPECT_EQ(application.get_click_time(), 1.0);
    EXPECT_EQ(application.get_click_stop(), 2.0);
    application.update(5);
    EXPECT_DOUBLE_EQ(application.get_cursor_animation().get_time(), 2.0);
}

TEST(Application3DCursor, AClickAnimationOfNoLengthStaysAtItsStart)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("still", true), true);
    application.send(platform::wm_lbuttondown);
    // With no tracks the length is 0, so both halves start and stop at 0 and a step of a whole
    // second moves nothing.
    application.update(1);
    EXPECT_EQ(application.get_cursor_animation().get_time(), 0.0);
}

TEST(Application3DCursor, TheCursorIsDrawnOverTheFrameUnlessItsRootIsHidden)
{
    StagedApplication application({.files = cursors()});
    application.change_cursor(FilesystemString("flat", true), false);
    // The cast holds because the devices the stage lists are recording ones.
    auto& device = static_cast<hard::recording::Hardware&>(*application.get_hardware());
    application.render_cursor(device);
    ASSERT_EQ(device.get_drawings().size(), 1u);
    // Drawings pile up until they are cleared, so without this the last check would still see the
    // first one.
    device.clear_drawings();
    application.get_cursor_root().set_visible(false);
    application.render_cursor(device);
    EXPECT_TRUE(device.get_drawings().empty());
}

} // namespace
} // namespace norv::lib3d
