/*
 * Gives a recording device its table of modes and keeps it registered with the Manager from
 * construction to destruction.
 */
#include "norv/lib3d/hard/recording/listed_hardware.h"

#include "norv/lib3d/hard/manager.h"

namespace norv::lib3d::hard::recording {

ListedHardware::ListedHardware(const String& description, const std::vector<hard::Hardware::ModeRow>& rows)
    : hardware_(description)
{
    // An empty row list throws here, before the device is registered.
    hardware_.set_attribute_names({"Fullscreen", "ResolutionX", "ResolutionY", "Antialiasing"}, rows.at(0));
    for (const hard::Hardware::ModeRow& row : rows)
        hardware_.add_attribute_table_row(row);
    Manager::add_hardware(&hardware_);
}

ListedHardware::~ListedHardware()
{
    Manager::remove_hardware(&hardware_);
}

} // namespace norv::lib3d::hard::recording
