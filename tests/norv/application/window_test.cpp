/*
 * Checks how Window sizes, centres and switches to full screen, on a desktop of pretended size so
 * that the expected numbers do not depend on the machine. The size asked for last is remembered:
 * leaving full screen and reapplying both return to it. Sizes are checked on the client area,
 * positions on the outer rectangle with its frame, since that is what gets centred.
 */
#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "platform/window.h"

namespace norv {
namespace {

// The main window on a faked 1280 x 1024 desktop.
class WindowSizing : public ::testing::Test {
protected:
    // The members are built before this body runs, so the window exists already and only later
    // sizing sees the faked desktop.
    WindowSizing() { platform::override_desktop_size(1280, 1024); }
    ~WindowSizing() override { platform::override_desktop_size(0, 0); }

    platform::Rect client() const { return platform::get_client_rect(window.get_handle()); }
    platform::Rect outer() const { return platform::get_window_rect(window.get_handle()); }

    // Must stay ahead of the reference below, which is bound to the window this creator owns.
    WindowCreator creator{512, 384, true};
    Window& window = creator.get_window();
};

TEST_F(WindowSizing, ClientSizeKeepsItsAspectAndFitsTheDesktop)
{
    struct Case {
        int width, height, expected_width, expected_height;
    };
    // A size larger than the desktop in one direction comes out 100 short of it there, and the
    // other side follows in proportion, rounded down. 1920 becomes 1280 - 100 = 1180, and 1080 *
    // 1180 / 1920 = 663.75 gives 663. 1200 becomes 1024 - 100 = 924, and 800 * 924 / 1200 = 616. A
    // size equal to the desktop is kept as it is.
    const Case cases[] = {
        {1920, 1080, 1180, 663},
        {800, 1200, 616, 924},
        {640, 480, 640, 480},
        {1280, 1024, 1280, 1024},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height);
        window.set_client_size(row.width, row.height);
        int width = 0;
        int height = 0;
        window.get_client_size(width, height);
        EXPECT_EQ(width, row.expected_width);
        EXPECT_EQ(height, row.expected_height);
    }
}

TEST_F(WindowSizing, FullScreenCoversTheDesktopAndComesBackCentred)
{
    window.set_client_size(800, 600);
    const platform::Rect before = outer();

    window.enter_fullscreen();
    // Entering twice must not store the full-screen size as the one to return to; the 800 x 600
    // below depends on it.
    window.enter_fullscreen();
    EXPECT_TRUE(window.is_fullscreen());
    // The window manager's full screen, shown: no always-on-top popup.
    EXPECT_TRUE(platform::is_window_fullscreen(window.get_handle()));
    EXPECT_TRUE(platform::is_window_visible(window.get_handle()));
    EXPECT_EQ(outer().left, 0);
    EXPECT_EQ(outer().top, 0);
    EXPECT_EQ(outer().right, 1280);
    EXPECT_EQ(outer().bottom, 1024);

    // Neither centring nor reapplying moves a full-screen window.
    window.center();
    window.reapply_size();
    EXPECT_EQ(outer().right, 1280);

    // Twice, as a player switches back and forth.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window.toggle_fullscreen();
        EXPECT_FALSE(window.is_fullscreen());
        EXPECT_FALSE(platform::is_window_fullscreen(window.get_handle()));
        EXPECT_EQ(client().width(), 800);
        EXPECT_EQ(client().height(), 600);
        EXPECT_EQ(outer().width(), before.width());
        EXPECT_EQ(outer().left, 1280 / 2 - before.width() / 2);
        EXPECT_EQ(outer().top, 1024 / 2 - before.height() / 2);
        window.toggle_fullscreen();
        EXPECT_TRUE(window.is_fullscreen());
        EXPECT_EQ(client().width(), 1280);
    }
}

TEST_F(WindowSizing, ToggleFromAWindowEntersFullScreen)
{
    window.toggle_fullscreen();
    EXPECT_TRUE(window.is_fullscreen());
    EXPECT_EQ(client().width(), 1280);
}

TEST_F(WindowSizing, CenterWithoutAStoredSizeKeepsThePresentOne)
{
    // No size was requested, so the 512 given to the creator has to survive the centring.
    window.center();
    EXPECT_EQ(client().width(), 512);
    EXPECT_EQ(outer().left, 640 - outer().width() / 2);
}

TEST_F(WindowSizing, ReapplyingRestoresTheRequestedSize)
{
    window.reapply_size();
    EXPECT_EQ(client().width(), 512);

    window.set_client_size(1920, 1080);
    // Resizes the window behind the back of Window, so reapplying has to bring back 1180 x 663,
    // the fitted form of the request, and not the present 300 x 200.
    platform::move_window(window.get_handle(), 0, 0, 300, 200);
    window.reapply_size();
    EXPECT_EQ(client().width(), 1180);
    EXPECT_EQ(client().height(), 663);
}

} // namespace
} // namespace norv
