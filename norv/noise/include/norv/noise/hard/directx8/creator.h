#pragma once
// Starts the DirectSound hardware, after the sound hardware list and the
// silent hardware. Start-up never throws for a missing or failing device:
// the reason goes to the log and the silent hardware stays current.

#include <memory>

#include "norv/core/log.h"
#include "norv/noise/hard/directx8/hardware.h"
#include "platform/direct_sound.h"

namespace norv::noise::hard::directx8 {

class Creator : public virtual logs::Creator {
public:
    // The library defaults to the real device; tests give a manual one.
    explicit Creator(std::unique_ptr<platform::dsound::DirectSoundLibrary> library =
                         platform::dsound::make_sdl_direct_sound());
    // Deletes the hardware, then lets the library go.
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;

    // The hardware's frame step, when it started.
    static void update(double seconds);
    // Null when DirectSound did not start.
    static Hardware* get_hardware();

private:
    std::unique_ptr<platform::dsound::DirectSoundLibrary> library_;
};

} // namespace norv::noise::hard::directx8
