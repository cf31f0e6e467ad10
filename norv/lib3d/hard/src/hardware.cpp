/*
 * Sets a video mode from the row selected in a device's attribute table. Devices are tried in the
 * manager's order and the first to accept its mode is returned. One with an empty table is passed
 * over, and null means that none accepted.
 */
#include "norv/lib3d/hard/hardware.h"

#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"

namespace norv::lib3d::hard {

Hardware::Hardware() : RenderTarget("#DefaultRenderTarget#") {}

bool Hardware::set_selected_mode(Window& window)
{
    if (get_rows().empty()) {
        logs::log() << "Hardware Selector: empty attributes table, bailing out";
        return false;
    }
    return set_mode(window, get_rows()[static_cast<std::size_t>(get_selected_row())]);
}

Hardware* set_mode_on_first_hardware(Window& window)
{
    for (Hardware* hardware : Manager::get_hardwares()) {
        if (hardware->set_selected_mode(window))
            return hardware;
    }
    return nullptr;
}

} // namespace norv::lib3d::hard
