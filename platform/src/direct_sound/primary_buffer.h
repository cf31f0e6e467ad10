#pragma once
// The primary buffer: the device's output stage. Its volume is the master
// gain, playing it runs the device, and its 3-D interface is the listener.

#include <memory>

#include "buffer_base.h"
#include "counted.h"
#include "mixer.h"

namespace norv::platform::dsound {

class PrimaryBuffer final : public Counted<BufferBase, IDirectSound3DListener> {
public:
    PrimaryBuffer(std::shared_ptr<Mixer> mixer, std::uint32_t flags);

    HRESULT QueryInterface(const GUID& iid, void** object) override;

    HRESULT GetStatus(std::uint32_t* status) override;
    // Takes only the mix format.
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(std::int32_t volume) override;
    // Runs the device; the primary buffer always loops.
    HRESULT Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) override;
    HRESULT Stop() override;

    HRESULT SetPosition(float x, float y, float z, std::uint32_t apply) override;
    HRESULT SetVelocity(float x, float y, float z, std::uint32_t apply) override;
    HRESULT SetOrientation(float front_x, float front_y, float front_z, float top_x, float top_y, float top_z,
                           std::uint32_t apply) override;
    HRESULT CommitDeferredSettings() override;

private:
    void run(bool running);

    template <class Change>
    HRESULT change_listener(bool valid, std::uint32_t apply, Change change);

    std::shared_ptr<Mixer> mixer_;
    const std::uint32_t flags_;
    bool playing_ = false;
};

} // namespace norv::platform::dsound
