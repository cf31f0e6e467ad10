#pragma once
// A secondary buffer: sample memory the mixer plays, with its own cursor,
// status and controls; for a mono buffer made with DSBCAPS_CTRL3D also its
// 3-D interface (one object, one count).

#include <memory>

#include "buffer_base.h"
#include "counted.h"
#include "mixer.h"

namespace norv::platform::dsound {

class SecondaryBuffer final : public Counted<BufferBase, IDirectSound3DBuffer> {
public:
    // New zero-filled memory of the format; the description was checked.
    SecondaryBuffer(std::shared_ptr<Mixer> mixer, const SoundFormat& format, std::uint32_t bytes,
                    std::uint32_t flags);
    // A duplicate: the original's memory, flags and settings, stopped at 0.
    explicit SecondaryBuffer(SecondaryBuffer& original);

    HRESULT QueryInterface(const GUID& iid, void** object) override;

    HRESULT GetStatus(std::uint32_t* status) override;
    HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override;
    HRESULT SetCurrentPosition(std::uint32_t position) override;
    HRESULT SetVolume(std::int32_t volume) override;
    HRESULT SetPan(std::int32_t pan) override;
    HRESULT SetFrequency(std::uint32_t frequency) override;
    HRESULT Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) override;
    HRESULT Stop() override;
    HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* first_bytes, void** second,
                 std::uint32_t* second_bytes, std::uint32_t flags) override;
    HRESULT Unlock(void* first, std::uint32_t first_bytes, void* second, std::uint32_t second_bytes) override;

    HRESULT SetPosition(float x, float y, float z, std::uint32_t apply) override;
    HRESULT SetVelocity(float x, float y, float z, std::uint32_t apply) override;
    HRESULT SetMinDistance(float distance, std::uint32_t apply) override;
    HRESULT SetMaxDistance(float distance, std::uint32_t apply) override;

private:
    ~SecondaryBuffer() override;

    bool has(std::uint32_t control) const { return (flags_ & control) != 0; }
    void set_rate_step();
    // Sets a control the buffer was made with, to a value in its range.
    template <class Change>
    HRESULT control(std::uint32_t flag, bool in_range, Change change);
    // Changes the deferred placement and, applied at once, the live one.
    template <class Change>
    HRESULT place(bool valid, std::uint32_t apply, Change change);

    std::shared_ptr<Mixer> mixer_;
    const std::uint32_t flags_;
    std::uint32_t size_;
    Voice voice_;
};

} // namespace norv::platform::dsound
