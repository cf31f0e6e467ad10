#pragma once
// One change of an input control: what devices queue and listeners receive.

#include "norv/core/basic_string.h"

namespace norv::input {

struct Event {
    // A key, button or axis: kind 1 when active, 0 when not.
    Event(const String& device, const String& control, bool active, double value)
        : device(device), kind(active ? 1 : 0), control(control), value(value)
    {
    }
    // A typed character: kind 2.
    Event(const String& device, const WString& text, double value)
        : device(device), kind(2), text(text), value(value)
    {
    }

    String device;
    // 1: the control became active (key or button down, axis moved);
    // 0: it became inactive; 2: a character was typed.
    int kind;
    // Empty for a typed character.
    String control;
    // Only a typed character has text.
    WString text;
    double value;
    // Set by a listener to keep the event from the listeners after it.
    bool handled = false;
};

} // namespace norv::input
