// The main window on a real X server with a window manager, which frames,
// places and sizes windows in its own time. Runs only when
// window_manager.sh has started them (NORV_TEST_X_DISPLAY names the display).

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/core/scoped_variable.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace norv {
namespace {

using testing_support::ScopedVariable;

class WindowUnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display_ == nullptr)
            GTEST_SKIP() << "no X server started for this test";
    }

    // Hands out what the window manager answered for half a second.
    static void settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        platform::Message message;
        while (std::chrono::steady_clock::now() < end) {
            while (platform::peek_message() && platform::get_message(message))
                platform::dispatch_message(message);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    const char* display_ = std::getenv("NORV_TEST_X_DISPLAY");
    ScopedVariable driver_{"SDL_VIDEODRIVER", display_ != nullptr ? "x11" : nullptr};
    ScopedVariable x_display_{"DISPLAY", display_};
};

// A new player's start: sized hidden, full screen, then the player switches
// to a window and back, twice.
TEST_F(WindowUnderAWindowManager, LeavingFullScreenGivesTheWindowBackCentred)
{
    WindowCreator creator(512, 512, false);
    Window& window = creator.get_window();
    const platform::WindowHandle handle = window.get_handle();
    window.set_client_size(800, 600);
    window.enter_fullscreen();
    settle();
    const platform::Rect desktop = platform::get_desktop_rect(handle);
    EXPECT_EQ(platform::get_client_rect(handle).width(), desktop.width());
    EXPECT_TRUE(platform::is_window_fullscreen(handle));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window.toggle_fullscreen();
        settle();
        const platform::Rect client = platform::get_client_rect(handle);
        const platform::Rect outer = platform::get_window_rect(handle);
        EXPECT_FALSE(platform::is_window_fullscreen(handle));
        EXPECT_EQ(client.width(), 800);
        EXPECT_EQ(client.height(), 600);
        // The window manager's frame is around it, and the whole is centred.
        EXPECT_GT(outer.height(), client.height());
        EXPECT_NEAR(outer.left, desktop.right / 2 - outer.width() / 2, 1);
        EXPECT_NEAR(outer.top, desktop.bottom / 2 - outer.height() / 2, 1);

        window.toggle_fullscreen();
        settle();
        EXPECT_TRUE(platform::is_window_fullscreen(handle));
        EXPECT_EQ(platform::get_client_rect(handle).height(), desktop.height());
    }
}

} // namespace
} // namespace norv
