/*
 * Checks a mouse device on its own: the events that moves and buttons queue, and the axis values
 * computed from the pointer position and the client size. Moves are given in whole pixels, while
 * the axes are read back as fractions from -1 to 1. The fixture makes a new manager and mouse for
 * each test, so the pointer starts again at (0, 0).
 */
#include "norv/input/hard/windows/mouse.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/input/event_text.h"
#include "norv/input/manager.h"

namespace norv::input::hard::windows {
namespace {

using testing_support::take_events;
using Events = std::vector<std::string>;

class MouseDevice : public ::testing::Test {
protected:
    Manager::Creator creator;
    Mouse mouse;
};

TEST_F(MouseDevice, OnlyAxesWhoseWholePixelPositionChangedPushEvents)
{
    const struct {
        int x, y;
        Events events;
    } moves[] = {
        {0, 0, {}},  // where the mouse starts
        {1, 0, {"Mouse 1 Axis_X"}},
        {1, 0, {}},
        {1, 5, {"Mouse 1 Axis_Y"}},
        {7, 9, {"Mouse 1 Axis_X", "Mouse 1 Axis_Y"}},
    };
    // One mouse takes all the moves in turn, so each row depends on the row before: the second (1,
    // 0) is silent because the pointer is already there.
    for (const auto& move : moves) {
        SCOPED_TRACE(std::to_string(move.x) + "," + std::to_string(move.y));
        mouse.on_move(move.x, move.y);
        EXPECT_EQ(take_events(), move.events);
    }
}

TEST_F(MouseDevice, AxesRunFromMinusOneToOneOverTheClientArea)
{
    // The height comes first: 600 high, 800 wide. The expected values follow 2 * position / size -
    // 1, so x = 200 gives 400 / 800 - 1 = -0.5 and y = 450 gives 900 / 600 - 1 = 0.5.
    mouse.set_window_size(600, 800);
    const struct {
        int x, y;
        double axis_x, axis_y;
    } cases[] = {{400, 300, 0.0, 0.0}, {0, 0, -1.0, -1.0}, {800, 600, 1.0, 1.0}, {200, 450, -0.5, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        mouse.on_move(c.x, c.y);
        EXPECT_DOUBLE_EQ(mouse.get_value("Axis_X"), c.axis_x);
        EXPECT_DOUBLE_EQ(mouse.get_value("Axis_Y"), c.axis_y);
    }
}

TEST_F(MouseDevice, AnEmptyClientAreaGivesCentredAxes)
{
    // Each axis depends on its own size. With no height Y reads 0.0, while X still gives 2 * 200 /
    // 800 - 1 = -0.5.
    mouse.set_window_size(0, 800);
    mouse.on_move(200, 0);
    EXPECT_EQ(mouse.get_value("Axis_Y"), 0.0);
    EXPECT_DOUBLE_EQ(mouse.get_value("Axis_X"), -0.5);

    mouse.set_window_size(0, 0);
    mouse.on_move(0, 3);
    EXPECT_EQ(mouse.get_value("Axis_X"), 0.0);
    EXPECT_EQ(mouse.get_value("Axis_Y"), 0.0);
}

TEST_F(MouseDevice, ButtonZeroIsTheLeftOneAndEveryOtherTheRightOne)
{
    mouse.on_button_down(0);
    mouse.on_button_up(0);
    mouse.on_button_down(1);
    // Pairs with the press of button 1 above, as both numbers map to the right button.
    mouse.on_button_up(4);

    EXPECT_EQ(take_events(), (Events{"Mouse 1 Left Button", "Mouse 0 Left Button", "Mouse 1 Right Button",
                                     "Mouse 0 Right Button"}));
}

TEST_F(MouseDevice, ControlsAreTwoAxesAndTwoButtons)
{
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"Axis_X", 2}, {"Axis_Y", 2}, {"Left Button", 1}, {"Right Button", 1}, {"axis_x", 0}, {"Wheel", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mouse.get_control_kind(c.name), c.kind);
    }
    EXPECT_EQ(mouse.get_value("Wheel"), 0.0);
    EXPECT_EQ(Manager::find_hardware("Mouse"), &mouse);
    EXPECT_EQ(mouse.get_type_atom(), Atom("Mouse"));
}

} // namespace
} // namespace norv::input::hard::windows
