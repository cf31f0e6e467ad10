/*
 * Checks how the application answers window messages, closes, runs its loop and performs deferred
 * calls. The staged application logs its hooks as text and counts frames, so a test sends messages
 * or runs the loop and then compares the log. A close asks for confirmation first, and the window
 * and the loop end only when it is granted. Size messages are tested by moving the window to a
 * wrong size and seeing whether the application puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application_stage.h"
#include "norv/core/deferred_calls.h"
#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window.h"

namespace norv::lib3d {
namespace {

using HookedApplication = testing_support::StagedApplication;

TEST(Application3D, ActivationAndMinimiseReachTheHooks)
{
    const struct {
        unsigned message;
        std::uintptr_t wparam;
        std::vector<std::string> hooks;
    } cases[] = {
        {platform::wm_activate, platform::wa_inactive, {"deactivate"}},
        {platform::wm_activate, platform::wa_active, {"activate"}},
        {platform::wm_activate, platform::wa_clickactive, {"activate"}},
        // Deactivated while minimised: the whole value is neither.
        {platform::wm_activate, platform::wa_inactive | (1u << 16), {}},
        {platform::wm_syscommand, platform::sc_minimize, {"deactivate"}},
        {platform::wm_syscommand, platform::sc_minimize + 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wparam));
        // A new application for each row keeps the hooks of one message apart from those of the
        // next.
        HookedApplication application;
        application.send(c.message, c.wparam);
        EXPECT_EQ(application.hooks, c.hooks);
    }
}

TEST(Application3D, ARefusedCloseKeepsTheWindowAndTheLoop)
{
    HookedApplication application;
    // The close at frame 2 finds refusals at 1, so it is refused and the count drops to 0. At
    // frame 5 update returns false, and the close that follows is granted.
    application.refusals = 1;
    application.close_at = 2;
    application.last_frame = 5;
    application.run();
    // Shown, the window is activated. The step's own close at frame 5 is
    // confirmed; the close button's was not.
    EXPECT_EQ(application.hooks, (std::vector<std::string>{"activate", "confirm close", "confirm close"}));
    EXPECT_EQ(application.frames, 5);
    EXPECT_TRUE(platform::is_window_destroyed(application.window()));
}

TEST(Application3D, AConfirmedCloseEndsTheLoop)
{
    HookedApplication application;
    application.close_at = 2;
    // last_frame is still 1000, so stopping after 2 frames can only come from the confirmed close.
    application.run();
    EXPECT_EQ(application.hooks, (std::vector<std::string>{"activate", "confirm close"}));
    EXPECT_EQ(application.frames, 2);
}

TEST(Application3D, ARestoredWindowOrAChangedDisplayGetsItsSizeBack)
{
    for (const unsigned message : {platform::wm_size, platform::wm_displaychange}) {
        SCOPED_TRACE(message);
        HookedApplication application;
        application.get_window().set_client_size(300, 200);
        // Measured while the window still has the right size, since the move below spoils it and
        // the final check needs the outer width.
        const platform::Rect outer = platform::get_window_rect(application.window());
        platform::move_window(application.window(), 5, 7, 100, 80);
        application.send(message, platform::size_restored);
        const platform::Rect client = platform::get_client_rect(application.window());
        EXPECT_EQ(client.width(), 300);
        EXPECT_EQ(client.height(), 200);
        const platform::Rect desktop = platform::get_desktop_rect(application.window());
        // The window is centred again as well as resized: on a desktop 1000 wide, an outer width
        // of 300 would put its left edge at 500 - 150 = 350.
        EXPECT_EQ(platform::get_window_rect(application.window()).left, desktop.right / 2 - outer.width() / 2);
    }
}

TEST(Application3D, AMinimisedWindowKeepsItsSize)
{
    HookedApplication application;
    application.get_window().set_client_size(300, 200);
    platform::move_window(application.window(), 5, 7, 100, 80);
    // The width of 100 has to stay. Restoring 300 here would resize a window that is being
    // minimised.
    application.send(platform::wm_size, platform::size_minimized);
    EXPECT_EQ(platform::get_window_rect(application.window()).width(), 100);
}

TEST(Application3D, TheStepRunsTheCallsWaitingForLoadedObjects)
{
    // Always ready, so the queued call is due at the very first step. It is declared before the
    // application and so outlives it.
    struct Loaded : DeferredCalls::Watched {
        bool is_ready() const override { return true; }
    } loaded;
    HookedApplication application;
    int calls = 0;
    DeferredCalls::instance().queue(loaded, [&](DeferredCalls::Watched&) { ++calls; });
    application.update(0.01);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace norv::lib3d
