#pragma once
// The device object: it makes the buffers of one mixer. Its output (the SDL
// device, or nothing for a manual mixer) lives as long as it does.

#include <memory>

#include "counted.h"
#include "mixer.h"

namespace norv::platform::dsound {

class Device final : public Counted<IDirectSound8> {
public:
    // output: closes the device's output when destroyed; may be null.
    Device(std::shared_ptr<Mixer> mixer, std::shared_ptr<void> output);

    HRESULT QueryInterface(const GUID& iid, void** object) override;

    HRESULT SetCooperativeLevel(void* window, std::uint32_t level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer) override;
    HRESULT GetCaps(DSCAPS* caps) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;

private:
    ~Device() override;

    std::shared_ptr<Mixer> mixer_;
    std::shared_ptr<void> output_;
};

} // namespace norv::platform::dsound
