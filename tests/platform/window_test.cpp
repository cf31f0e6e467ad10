/*
 * Checks window geometry, titles, full screen, activation and the cursor on the fixture's hidden
 * 320 by 200 window. Calls that act at once are checked by reading the state back, and what
 * arrives as messages is checked through the queue or the fixture's record of its window
 * procedure. waiting() only takes messages off the queue, so a test that wants the procedure to
 * handle them must dispatch them itself. The desktop size override is shared by the whole process,
 * and the fixture's teardown clears it.
 */
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window.h"
#include "platform/window_fixture.h"

namespace norv::platform {
namespace {

using Windows = window_testing::WindowFixture;

TEST_F(Windows, StartHiddenWithTheirTitleAndClientSize)
{
    EXPECT_FALSE(is_window_visible(window));
    EXPECT_FALSE(is_window_destroyed(window));
    EXPECT_EQ(get_window_title(window), "Loading...");
    const Rect client = get_client_rect(window);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);

    set_window_title(window, "Quobble");
    EXPECT_EQ(get_window_title(window), "Quobble");
}

TEST_F(Windows, MoveSetsTheOuterRectangle)
{
    move_window(window, 30, 40, 500, 300);
    const Rect outer = get_window_rect(window);
    const Rect client = get_client_rect(window);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.width(), 500);
    EXPECT_EQ(outer.height(), 300);
    // Whatever frame the system draws comes out of the outer size.
    EXPECT_LE(client.width(), 500);
    // Only upper bounds are checked, since the size of the frame depends on the system and may be
    // zero.
    EXPECT_LE(client.height(), 300);
}

TEST_F(Windows, TheDesktopSizeCanBeFakedAndRestored)
{
    const Rect real = get_desktop_rect(window);
    EXPECT_GT(real.width(), 0);
    override_desktop_size(1280, 1024);
    const Rect fake = get_desktop_rect(window);
    EXPECT_EQ(fake.left, 0);
    EXPECT_EQ(fake.top, 0);
    EXPECT_EQ(fake.right, 1280);
    EXPECT_EQ(fake.bottom, 1024);
    // The override also answers when no window is given.
    EXPECT_EQ(get_desktop_rect(nullptr).right, 1280);
    // A size of 0 by 0 removes the override, so the real width must come back.
    override_desktop_size(0, 0);
    EXPECT_EQ(get_desktop_rect(window).width(), real.width());
}

TEST_F(Windows, TheDesktopModeSizeFollowsTheOverride)
{
    int width = 0;
    int height = 0;
    ASSERT_TRUE(get_desktop_size(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    override_desktop_size(1920, 1200);
    ASSERT_TRUE(get_desktop_size(width, height));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1200);
}

TEST_F(Windows, FullScreenIsTheDesktopsAndGivesTheWindowBack)
{
    EXPECT_TRUE(is_window_resizable(window));
    // Fix the desktop size before going full screen, so that the size the window takes is known.
    override_desktop_size(1280, 1024);
    move_window(window, 30, 40, 320, 200);

    set_window_fullscreen(window, true);
    EXPECT_TRUE(is_window_fullscreen(window));
    // The desktop's at once, whenever a window manager gets round to it.
    EXPECT_EQ(get_client_rect(window).width(), 1280);
    EXPECT_EQ(get_client_rect(window).height(), 1024);
    EXPECT_EQ(get_window_rect(window).left, 0);
    EXPECT_EQ(get_window_rect(window).bottom, 1024);

    set_window_fullscreen(window, false);
    EXPECT_FALSE(is_window_fullscreen(window));
    // Position and size return to those of the move above, not to those the window was created
    // with.
    EXPECT_EQ(get_window_rect(window).left, 30);
    EXPECT_EQ(get_window_rect(window).top, 40);
    EXPECT_EQ(get_client_rect(window).width(), 320);
    EXPECT_EQ(get_client_rect(window).height(), 200);
}

TEST_F(Windows, AMoveInFullScreenSaysWhereTheWindowGoesBack)
{
    set_window_fullscreen(window, true);
    // A move does not end full screen. It replaces the rectangle the window returns to, so the
    // size after leaving is 400 by 300 instead of the original 320 by 200.
    move_window(window, 100, 50, 400, 300);
    EXPECT_TRUE(is_window_fullscreen(window));
    set_window_fullscreen(window, false);
    EXPECT_EQ(get_window_rect(window).left, 100);
    EXPECT_EQ(get_window_rect(window).top, 50);
    EXPECT_EQ(get_client_rect(window).width(), 400);
    EXPECT_EQ(get_client_rect(window).height(), 300);
}

TEST_F(Windows, ShowingNormallyActivatesTheWindow)
{
    show_window(window, ShowCommand::show_normal);
    EXPECT_TRUE(is_window_visible(window));
    bool activated = false;
    // Showing the window may queue other messages as well, so the whole queue is searched for the
    // activation.
    for (const Message& message : waiting())
        activated = activated || (message.message == wm_activate && message.wparam == wa_active);
    EXPECT_TRUE(activated);
}

TEST_F(Windows, TheCursorChoiceIsAskedAgainOnlyOverTheClientArea)
{
    refresh_cursor(window);
    // refresh_cursor calls the window procedure directly instead of queueing, so the message is in
    // seen without a dispatch. The count of one also shows that nothing was recorded before it.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, wm_setcursor);
    // The low word of lparam says which part of the window the pointer is over. The pointer has
    // not entered yet, so it must not be the client area.
    EXPECT_NE(low_word(static_cast<std::uintptr_t>(seen[0].lparam)), ht_client);

    ASSERT_TRUE(synthetic::pointer_enters(window));
    // Handling the pointer's messages may call the procedure and change the cursor, so the hiding
    // and the clearing of seen come afterwards.
    for (const Message& message : waiting())
        dispatch_message(message);
    // Hidden first, so that a visible cursor at the end can only come from the refresh. The
    // fixture's answer is 0, which passes the message on to the default procedure.
    set_cursor_visible(false);
    seen.clear();
    refresh_cursor(window);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(low_word(static_cast<std::uintptr_t>(seen[0].lparam)), ht_client);
    // The default procedure puts the arrow back over the client area.
    EXPECT_TRUE(is_cursor_visible());
}

} // namespace
} // namespace norv::platform
