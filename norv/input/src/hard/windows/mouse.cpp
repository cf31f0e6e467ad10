/*
 * Turns cursor messages into axis events and answers queries for the axes and buttons. Positions
 * and the client size are stored here and scaled only when read, while button states are asked
 * from the platform. Events carry no position, so a listener reads it back through get_value.
 */
#include "norv/input/hard/windows/mouse.h"

#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "platform/input_state.h"

namespace norv::input::hard::windows {

namespace {

// -1 at 0, +1 at the extent. An empty extent (a minimised window) has no
// middle to measure from: 0 rather than an infinity or NaN.
double axis(int position, double extent)
{
    // In a width of 800, x = 200 gives -0.5 and x = 600 gives 0.5.
    return extent > 0 ? position / extent * 2 - 1 : 0.0;
}

double button(int virtual_key)
{
    return platform::async_key_down(virtual_key) ? 1.0 : 0.0;
}

const char* button_name(int button)
{
    return button == 0 ? "Left Button" : "Right Button";
}

} // namespace

Mouse::Mouse() : name_("Mouse")
{
    HardwareManager::add_hardware(this);
}

Mouse::~Mouse()
{
    HardwareManager::remove_hardware(this);
}

String Mouse::get_name() const
{
    return name_;
}

Atom Mouse::get_type_atom() const
{
    return mouse_kind;
}

double Mouse::get_value(const String& control) const
{
    if (control == "Axis_X")
        return axis(x_, width_);
    if (control == "Axis_Y")
        return axis(y_, height_);
    if (control == "Left Button")
        return button(platform::vk_left_button);
    if (control == "Right Button")
        return button(platform::vk_right_button);
    return 0.0;
}

int Mouse::get_control_kind(const String& control) const
{
    if (control == "Axis_X" || control == "Axis_Y")
        return 2;
    if (control == "Left Button" || control == "Right Button")
        return 1;
    return 0;
}

void Mouse::on_move(int x, int y)
{
    // Both coordinates are stored before either event is queued, so a reader never sees a new x
    // with an old y.
    x_ = x;
    y_ = y;
    // The last position starts at 0, 0, so a first move to 0, 5 queues "Axis_Y" alone.
    if (x_ != last_x_)
        push("Axis_X", true);
    if (y_ != last_y_)
        push("Axis_Y", true);
    last_x_ = x_;
    last_y_ = y_;
}

void Mouse::on_button_down(int button)
{
    push(button_name(button), true);
}

void Mouse::on_button_up(int button)
{
    push(button_name(button), false);
}

void Mouse::set_window_size(double height, double width)
{
    // A new size changes what the axes read without queuing an event.
    height_ = height;
    width_ = width;
}

void Mouse::push(const char* control, bool active) const
{
    Manager::push_event(Event(name_, control, active, 0.0));
}

} // namespace norv::input::hard::windows
