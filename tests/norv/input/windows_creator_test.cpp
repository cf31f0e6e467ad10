/*
 * Checks the path from window messages to input events: free functions take the messages and pass
 * them to whichever devices the current creator has made, and the devices queue events with the
 * manager. A creator brings the manager, its window and the chosen devices to life together, and
 * they end with it. The tests send the same short run of messages with different devices present,
 * or with no creator at all, and compare what comes out of the queue.
 */
#include "norv/input/hard/windows/creator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/input/event_text.h"
#include "norv/input/hard/windows/windows_input.h"

namespace norv::input::hard::windows {
namespace {

using testing_support::take_events;
using Events = std::vector<std::string>;

void send_every_message()
{
    on_key_down(65);
    on_char(u'a');
    on_key_up(65);
    // Both coordinates differ from the starting 0, so this single message makes one event for each
    // axis, X first.
    on_mouse_move(3, 4);
    on_mouse_button_down(0);
    on_mouse_button_up(1);
}

TEST(WindowsInputCreator, MessagesReachTheDevicesAsEvents)
{
    const Creator creator(true, true);

    send_every_message();

    EXPECT_EQ(take_events(), (Events{"Keyboard 1 A", "Keyboard 2 U+0061", "Keyboard 0 A", "Mouse 1 Axis_X",
                                     "Mouse 1 Axis_Y", "Mouse 1 Left Button", "Mouse 0 Right Button"}));
}

TEST(WindowsInputCreator, TheMouseStartsWithTheWindowsClientSize)
{
    // The first flag asks for the keyboard and the second for the mouse.
    const Creator creator(false, true);
    int width = 0;
    int height = 0;
    creator.get_window().get_client_size(width, height);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // No size message has been sent, so the mouse can only know the width from its creation. x =
    // width is the right edge, 1.0, and y = 0 is the top, -1.0.
    on_mouse_move(width, 0);

    EXPECT_DOUBLE_EQ(Manager::get_control_value("Mouse", "Axis_X"), 1.0);
    EXPECT_DOUBLE_EQ(Manager::get_control_value("Mouse", "Axis_Y"), -1.0);
}

TEST(WindowsInputCreator, AMinimisedWindowsSizeCentresTheAxes)
{
    const Creator creator(false, true);
    on_mouse_move(5, 5);

    // An empty size overrides the last position, so the axes read 0.0 although the pointer is
    // still at (5, 5).
    on_window_size(0, 0);

    EXPECT_EQ(Manager::get_control_value("Mouse", "Axis_X"), 0.0);
    EXPECT_EQ(Manager::get_control_value("Mouse", "Axis_Y"), 0.0);
}

TEST(WindowsInputCreator, OnlyTheAskedDevicesExist)
{
    const struct {
        bool keyboard, mouse;
        Events events;
    } cases[] = {
        {true, false, {"Keyboard 1 A", "Keyboard 2 U+0061", "Keyboard 0 A"}},
        {false, true, {"Mouse 1 Axis_X", "Mouse 1 Axis_Y", "Mouse 1 Left Button", "Mouse 0 Right Button"}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyboard) + std::to_string(c.mouse));
        // Lives for one pass of the loop, so the next case can build its own creator without
        // meeting this one's devices.
        const Creator creator(c.keyboard, c.mouse);
        send_every_message();
        EXPECT_EQ(take_events(), c.events);
        EXPECT_EQ(Manager::find_hardware("Keyboard") != nullptr, c.keyboard);
        EXPECT_EQ(Manager::find_hardware("Mouse") != nullptr, c.mouse);
    }
}

TEST(WindowsInputCreator, MessagesOutsideTheCreatorsLifetimeDoNothing)
{
    send_every_message();
    on_window_size(10, 10);
    {
        const Creator creator(true, true);
    }
    send_every_message();
    on_window_size(10, 10);

    // Now there is a queue for events to land in but there are no devices, so an empty result
    // shows that the handlers no longer reach the mouse and keyboard destroyed above.
    const Manager::Creator manager;
    send_every_message();
    EXPECT_TRUE(take_events().empty());
}

TEST(WindowsInputCreator, ASecondCreatorFailsAndLeavesTheFirstsDevices)
{
    const Creator creator(true, true);

    // The input device registry, a virtual base, refuses first.
    testing_support::expect_gluck([] { Creator second(true, true); },
                                  "norv::HardwareManager<class norv::input::hard::Hardware>::Creator::Creator",
                                  "hardwares already exist");
    on_key_down(13);

    EXPECT_EQ(take_events(), (Events{"Keyboard 1 Enter"}));
}

} // namespace
} // namespace norv::input::hard::windows
