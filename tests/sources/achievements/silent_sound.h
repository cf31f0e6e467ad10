#pragma once
// The game sound on a device that plays nothing, for tests whose code
// sounds an effect (an achievement's unlock); the sound goes first.

#include "norv/noise/hard/hardware.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"
#include "quobble/profiles/sound_manager.h"

class SilentSound {
public:
    SilentSound() = default;
    ~SilentSound() { SoundManager::Reset(); }
    SilentSound(const SilentSound&) = delete;
    SilentSound& operator=(const SilentSound&) = delete;

private:
    norv::noise::hard::HardwareManager::Creator hardware_list_;
    norv::noise::hard::null::Creator silent_hardware_;
    norv::noise::Manager::Creator sound_;
};
