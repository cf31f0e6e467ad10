#pragma once
// The software mixer behind a device: the voices of its buffers, the
// listener of its 3-D voices and the master volume, all under one lock that
// is held only for state changes and for one mixing pass, never while a
// caller fills a buffer.

#include <functional>
#include <mutex>
#include <vector>

#include "platform/direct_sound.h"
#include "voice.h"

namespace norv::platform::dsound {

struct Listener {
    Vector position;
    Vector velocity;
    Vector front{0, 0, 1};
    Vector top{0, 1, 0};
};

class Mixer {
public:
    // lookahead_frames: output frames mixed ahead of what is heard.
    explicit Mixer(int lookahead_frames);

    std::mutex& lock() { return lock_; }

    // The following need the lock held.
    void add(Voice* voice);
    void remove(Voice* voice);
    void start(Voice* voice);
    void stop(Voice* voice);
    // Recomputes what the mix applies from volume, pan and placement.
    void refresh_gains(Voice& voice) const;
    // The span a playing voice has mixed but not yet played, in bytes.
    std::uint32_t lookahead_bytes(const Voice& voice) const;
    void set_master_volume(std::int32_t volume);
    Listener& deferred_listener() { return deferred_; }
    void set_listener(const Listener& listener);
    void commit_deferred();

    // Starts or pauses the device (nothing for a manual one); set and
    // cleared with the lock held.
    std::function<void(bool)> run_output;

    // A 3-D setting, under the lock: refused unless valid, else changed in
    // the deferred copy and, with DS3D_IMMEDIATE, applied at once.
    template <class Change, class ApplyNow>
    HRESULT set_3d(bool valid, std::uint32_t apply, Change change_deferred, ApplyNow apply_now)
    {
        if (!valid || (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED))
            return DSERR_INVALIDPARAM;
        const std::lock_guard guard(lock_);
        change_deferred();
        if (apply == DS3D_IMMEDIATE)
            apply_now();
        return DS_OK;
    }

    // Interleaved stereo frames of everything playing; takes the lock.
    void render(std::int16_t* out, int frames);

private:
    std::mutex lock_;
    int lookahead_frames_;
    float master_gain_ = 1;
    Listener listener_;
    Listener deferred_;
    std::vector<Voice*> voices_;
    std::vector<Voice*> playing_;
};

// 10^(hundredths of a dB / 2000); the bottom of the range is silence.
float gain_of(std::int32_t attenuation);

} // namespace norv::platform::dsound
