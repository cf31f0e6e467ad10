#pragma once
// Makes the keyboard and the mouse that the main window's messages drive.

#include "norv/application/window_creator.h"
#include "norv/input/hard/hardware.h"
#include "norv/input/manager.h"

namespace norv::input::hard::windows {

class Creator : public virtual WindowCreator,
                public virtual HardwareManager::Creator,
                public virtual Manager::Creator {
public:
    // The mouse starts with the main window's client size.
    Creator(bool keyboard, bool mouse);
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;
};

} // namespace norv::input::hard::windows
