#pragma once
// The graphics devices present and the objects that keep data per device:
// the hardware manager of the graphics kind, made by Manager::Creator.

#include "norv/core/hardware_manager.h"
#include "norv/lib3d/hard/hardware.h"

namespace norv::lib3d::hard {

class Manager : public norv::HardwareManager<Hardware> {
public:
    using Device = Hardware;
    // For the texts of failures of the objects that depend on it.
    static constexpr const char* name = "class norv::lib3d::hard::Manager";
};

// The first device of the list whose selected mode starts on the window, or
// null when none does.
Hardware* set_mode_on_first_hardware(Window& window);

} // namespace norv::lib3d::hard
