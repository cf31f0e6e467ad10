#pragma once
// The mouse device "Mouse": the cursor over the client area as the axes
// "Axis_X" and "Axis_Y" (-1 at the left or top edge, +1 at the right or bottom
// one) and the buttons "Left Button" and "Right Button".

#include "norv/core/basic_string.h"
#include "norv/input/hard/hardware.h"

namespace norv::input::hard::windows {

class Mouse final : public Hardware {
public:
    Mouse();
    ~Mouse() override;
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    String get_name() const override;
    Atom get_type_atom() const override;
    // An axis of an empty client area (a minimised window) is 0.
    double get_value(const String& control) const override;
    int get_control_kind(const String& control) const override;

    // Queues one active event per axis whose whole-pixel position changed,
    // "Axis_X" first; the value is read back from the device.
    void on_move(int x, int y);
    // 0 is the left button, any other value the right one.
    void on_button_down(int button);
    void on_button_up(int button);
    void set_window_size(double height, double width);

private:
    void push(const char* control, bool active) const;

    String name_;
    int x_ = 0;
    int y_ = 0;
    int last_x_ = 0;
    int last_y_ = 0;
    double height_ = 0;
    double width_ = 0;
};

} // namespace norv::input::hard::windows
