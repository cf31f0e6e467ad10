#include "norv/lib3d/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norv/core/deferred_calls.h"
#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window.h"

namespace norv::lib3d {
namespace {

// Logs the hooks the window's messages call; closes are refused while
// refusals remain, and the step ends the loop at last_frame.
class HookedApplication : public Application {
public:
    HookedApplication() : logs::Creator(String()), WindowCreator(512, 384, true), Application("Hooked", "") {}

    platform::WindowHandle window() const { return get_window().get_handle(); }
    std::intptr_t send(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0)
    {
        return platform::send_message(window(), message, wparam, lparam);
    }

    void on_activate() override { hooks.push_back("activate"); }
    void on_deactivate() override { hooks.push_back("deactivate"); }
    bool confirm_close() override
    {
        hooks.push_back("confirm close");
        return refusals-- <= 0;
    }
    bool update(double seconds) override
    {
        Application::update(seconds);
        if (++frames == close_at)
            platform::synthetic::close_button(window());
        return frames < last_frame;
    }
    bool pause_when_inactive() override { return false; }

    using Application::get_click_stop;
    using Application::get_click_time;
    using Application::set_cursor_duration;

    std::vector<std::string> hooks;
    int refusals = 0;
    int frames = 0;
    int close_at = 0;
    int last_frame = 1000;
};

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
        HookedApplication application;
        application.send(c.message, c.wparam);
        EXPECT_EQ(application.hooks, c.hooks);
    }
}

TEST(Application3D, ARefusedCloseKeepsTheWindowAndTheLoop)
{
    HookedApplication application;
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
        const platform::Rect outer = platform::get_window_rect(application.window());
        platform::move_window(application.window(), 5, 7, 100, 80);
        application.send(message, platform::size_restored);
        const platform::Rect client = platform::get_client_rect(application.window());
        EXPECT_EQ(client.width(), 300);
        EXPECT_EQ(client.height(), 200);
        const platform::Rect desktop = platform::get_desktop_rect(application.window());
        EXPECT_EQ(platform::get_window_rect(application.window()).left, desktop.right / 2 - outer.width() / 2);
    }
}

TEST(Application3D, AMinimisedWindowKeepsItsSize)
{
    HookedApplication application;
    application.get_window().set_client_size(300, 200);
    platform::move_window(application.window(), 5, 7, 100, 80);
    application.send(platform::wm_size, platform::size_minimized);
    EXPECT_EQ(platform::get_window_rect(application.window()).width(), 100);
}

TEST(Application3D, PressAndReleaseTimeTheCursorsClickHalves)
{
    HookedApplication application;
    application.set_cursor_duration(2.0);
    application.send(platform::wm_lbuttondown);
    EXPECT_EQ(application.get_click_time(), 0.0);
    EXPECT_EQ(application.get_click_stop(), 1.0);
    application.send(platform::wm_lbuttonup);
    EXPECT_EQ(application.get_click_time(), 1.0);
    EXPECT_EQ(application.get_click_stop(), 2.0);
}

TEST(Application3D, TheStepRunsTheCallsWaitingForLoadedObjects)
{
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
