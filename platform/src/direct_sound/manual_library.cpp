// The manual device: no SDL and no thread; the owner pulls the mix.

#include <algorithm>

#include "device.h"

namespace norv::platform::dsound {

// The mixer stays null until a device is created.
struct ManualDirectSound::Rep {
    int lookahead_frames;
    std::shared_ptr<Mixer> mixer;
};

ManualDirectSound::ManualDirectSound(int lookahead_frames) : rep_(new Rep{lookahead_frames, nullptr}) {}

ManualDirectSound::~ManualDirectSound() = default;

HRESULT ManualDirectSound::DirectSoundCreate8(const GUID* device, IDirectSound8** direct_sound, void* outer)
{
    if (direct_sound == nullptr || device != nullptr || outer != nullptr)
        return DSERR_INVALIDPARAM;
    // Each successful call makes a new mixer, and render pulls only the latest one. An earlier
    // device keeps its own mixer but is no longer heard.
    rep_->mixer = std::make_shared<Mixer>(rep_->lookahead_frames);
    *direct_sound = new Device(rep_->mixer, nullptr);
    return DS_OK;
}

void ManualDirectSound::render(std::int16_t* out, int frames)
{
    // Without a device the output is still filled with silence, two samples per frame; a negative
    // count writes nothing.
    if (rep_->mixer != nullptr)
        rep_->mixer->render(out, frames);
    else
        std::fill_n(out, 2 * std::max(frames, 0), std::int16_t{0});
}

} // namespace norv::platform::dsound
