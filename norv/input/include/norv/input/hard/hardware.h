#pragma once
// The interface of input devices and their process-wide registry. A device is
// in the registry from construction to destruction.

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/hardware_manager.h"

namespace norv::input::hard {

// Device kinds, interned at start-up.
extern const Atom strange_kind;
extern const Atom mouse_kind;
extern const Atom joystick_kind;
extern const Atom keyboard_kind;

class Hardware {
public:
    virtual ~Hardware() = default;

    // The device name events carry and lookups use.
    virtual String get_name() const = 0;
    virtual Atom get_type_atom() const = 0;
    // The control's current value; 0 for names the device does not have.
    virtual double get_value(const String& control) const = 0;
    // 0: no such control; 1: a two-state control (key, button); 2: an axis.
    virtual int get_control_kind(const String& control) const = 0;
};

} // namespace norv::input::hard

template <>
struct norv::HardwareKind<norv::input::hard::Hardware> {
    static constexpr const char* name = "norv::input::hard::Hardware";
};

namespace norv::input::hard {

using HardwareManager = norv::HardwareManager<Hardware>;

} // namespace norv::input::hard
