#pragma once
// The answer of a buffer to a call that does not apply to its kind: the
// primary buffer has no memory or cursor, a secondary buffer no format of
// its own to change.

#include "platform/direct_sound.h"

namespace norv::platform::dsound {

class BufferBase : public IDirectSoundBuffer {
public:
    HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override;
    HRESULT SetCurrentPosition(std::uint32_t) override { return DSERR_INVALIDCALL; }
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    HRESULT SetPan(std::int32_t) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetFrequency(std::uint32_t) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Lock(std::uint32_t, std::uint32_t, void**, std::uint32_t*, void**, std::uint32_t*,
                 std::uint32_t) override
    {
        return DSERR_INVALIDCALL;
    }
    HRESULT Unlock(void*, std::uint32_t, void*, std::uint32_t) override { return DSERR_INVALIDCALL; }

protected:
    ~BufferBase() = default;
};

// Both cursors at 0.
inline HRESULT BufferBase::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write)
{
    if (play != nullptr)
        *play = 0;
    if (write != nullptr)
        *write = 0;
    return DS_OK;
}

} // namespace norv::platform::dsound
