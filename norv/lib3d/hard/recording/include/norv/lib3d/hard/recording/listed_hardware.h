#pragma once
// A recording device in the device list for its lifetime, offering the given
// video modes, so that an application picks it as it would a real one. Made
// after the device list's creator, as a virtual base listed after the
// application's.

#include <vector>

#include "norv/lib3d/hard/recording/hardware.h"

namespace norv::lib3d::hard::recording {

class ListedHardware {
public:
    // The first row is also the selection; columns "Fullscreen",
    // "ResolutionX", "ResolutionY", "Antialiasing".
    ListedHardware(const String& description, const std::vector<hard::Hardware::ModeRow>& rows);
    ~ListedHardware();
    ListedHardware(const ListedHardware&) = delete;
    ListedHardware& operator=(const ListedHardware&) = delete;

    Hardware& get_listed_hardware() { return hardware_; }

private:
    Hardware hardware_;
};

} // namespace norv::lib3d::hard::recording
