/*
 * Gives each secondary buffer one voice, which the mixer reads and advances while the buffer's
 * methods change it under the mixer's lock. Settings are stored in the voice and at once turned
 * into what the mix uses: volume, pan and placement into gains, frequency into a step. Positions
 * are fixed point with the frame number in the upper 32 bits, and are converted to bytes only at
 * the interface. Sample memory is written directly through the pointers from Lock, without going
 * through the mixer.
 */
#include "secondary_buffer.h"

#include <algorithm>
#include <cmath>

namespace norv::platform::dsound {

SecondaryBuffer::SecondaryBuffer(std::shared_ptr<Mixer> mixer, const SoundFormat& format, std::uint32_t bytes,
                                 std::uint32_t flags)
    : mixer_(std::move(mixer)), flags_(flags), size_(bytes)
{
    voice_.memory = std::make_shared<SoundMemory>(SoundMemory{format, std::vector<std::uint8_t>(bytes, 0)});
    // A trailing partial block is not played: 1001 bytes of 4-byte blocks give 250 frames.
    voice_.frames = bytes / static_cast<std::uint32_t>(format.block_align);
    voice_.three_d = has(DSBCAPS_CTRL3D);
    const std::lock_guard guard(mixer_->lock());
    // Step and gains are worked out before the voice is registered, so the mixer never lists one
    // that is half set up.
    set_rate_step();
    mixer_->refresh_gains(voice_);
    mixer_->add(&voice_);
}

SecondaryBuffer::SecondaryBuffer(SecondaryBuffer& original)
    : mixer_(original.mixer_), flags_(original.flags_), size_(original.size_)
{
    const std::lock_guard guard(mixer_->lock());
    // The copy shares the sample memory, so data written through either buffer is heard in both.
    // Gains and step come along ready-made; only the cursor and the play state are reset, and the
    // voice is not yet in the playing list.
    voice_ = original.voice_;
    voice_.position = 0;
    voice_.playing = false;
    voice_.looping = false;
    mixer_->add(&voice_);
}

SecondaryBuffer::~SecondaryBuffer()
{
    // The mixer holds a plain pointer to the voice, so it has to go before the member is
    // destroyed. Taking the lock also waits out a mixing pass that may be reading it.
    const std::lock_guard guard(mixer_->lock());
    mixer_->remove(&voice_);
}

HRESULT SecondaryBuffer::QueryInterface(const GUID& iid, void** object)
{
    if (object == nullptr)
        return DSERR_INVALIDPARAM;
    *object = nullptr;
    // Without 3-D control the interface is refused, even though the class implements it.
    if (!(iid == IID_IDirectSound3DBuffer) || !has(DSBCAPS_CTRL3D))
        return DSERR_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectSound3DBuffer*>(this);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(std::uint32_t* status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    const std::lock_guard guard(mixer_->lock());
    *status = voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write)
{
    const std::lock_guard guard(mixer_->lock());
    const auto block = static_cast<std::uint32_t>(voice_.memory->format.block_align);
    // The fraction is dropped, so the cursor always falls on a block boundary.
    const std::uint32_t played = static_cast<std::uint32_t>(voice_.position >> 32) * block;
    if (play != nullptr)
        *play = played;
    // The write cursor wraps: in 8192 bytes of 16-bit stereo at the mix rate, a play cursor at
    // 6000 with 1024 frames of lookahead gives 10096 % 8192 = 1904. A stopped buffer has both
    // cursors at the same place.
    if (write != nullptr)
        *write = voice_.playing ? (played + mixer_->lookahead_bytes(voice_)) % size_ : played;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(std::uint32_t position)
{
    if (position >= size_)
        return DSERR_INVALIDPARAM;
    const std::lock_guard guard(mixer_->lock());
    // Rounds down to a whole frame, since starting inside one would swap bytes or channels: byte
    // 10 with 4-byte blocks becomes frame 2, byte 8.
    voice_.position = static_cast<std::uint64_t>(position / voice_.memory->format.block_align) << 32;
    return DS_OK;
}

// A missing control is reported before a bad value. The change runs under the lock, so it must not
// call anything that takes the lock again.
template <class Change>
HRESULT SecondaryBuffer::control(std::uint32_t flag, bool in_range, Change change)
{
    if (!has(flag))
        return DSERR_CONTROLUNAVAIL;
    if (!in_range)
        return DSERR_INVALIDPARAM;
    const std::lock_guard guard(mixer_->lock());
    change();
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(std::int32_t volume)
{
    return control(DSBCAPS_CTRLVOLUME, volume >= DSBVOLUME_MIN && volume <= DSBVOLUME_MAX, [&] {
        voice_.volume = volume;
        mixer_->refresh_gains(voice_);
    });
}

HRESULT SecondaryBuffer::SetPan(std::int32_t pan)
{
    return control(DSBCAPS_CTRLPAN, pan >= DSBPAN_LEFT && pan <= DSBPAN_RIGHT, [&] {
        voice_.pan = pan;
        mixer_->refresh_gains(voice_);
    });
}

HRESULT SecondaryBuffer::SetFrequency(std::uint32_t frequency)
{
    const bool in_range = frequency == DSBFREQUENCY_ORIGINAL ||
                          (frequency >= DSBFREQUENCY_MIN && frequency <= DSBFREQUENCY_MAX);
    return control(DSBCAPS_CTRLFREQUENCY, in_range, [&] {
        voice_.frequency = frequency;
        set_rate_step();
    });
}

// Source frames per output frame in 32.32 fixed point: 44100 Hz in a 22050 Hz mix gives 2, and
// 11025 Hz gives one half. A frequency of 0 selects the format's own rate. The rate is widened to
// 64 bits first, or the shift would lose it. The lock must be held.
void SecondaryBuffer::set_rate_step()
{
    const std::uint64_t rate = voice_.frequency != 0 ? voice_.frequency
                                                     : static_cast<std::uint64_t>(voice_.memory->format.rate);
    voice_.step = (rate << 32) / mix_rate;
}

HRESULT SecondaryBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags)
{
    const std::lock_guard guard(mixer_->lock());
    // Play does not move the cursor, so it resumes where Stop left it. On a buffer already
    // playing, it only updates the looping flag.
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    mixer_->start(&voice_);
    return DS_OK;
}

HRESULT SecondaryBuffer::Stop()
{
    const std::lock_guard guard(mixer_->lock());
    mixer_->stop(&voice_);
    return DS_OK;
}

HRESULT SecondaryBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* first_bytes,
                              void** second, std::uint32_t* second_bytes, std::uint32_t flags)
{
    // Only an explicit span is accepted, with no flags and no longer than the buffer, so it can
    // wrap at most once.
    if (first == nullptr || first_bytes == nullptr || flags != 0 || offset >= size_ || bytes == 0 || bytes > size_)
        return DSERR_INVALIDPARAM;
    // The memory never moves while the buffer lives; the mixer only reads it.
    std::uint8_t* memory = voice_.memory->bytes.data();
    // A span past the end is split: 300 bytes at offset 900 of 1000 give 100 bytes there and 200
    // at the start. Without a wrap the second part is null with length 0.
    const std::uint32_t before_end = std::min(bytes, size_ - offset);
    *first = memory + offset;
    *first_bytes = before_end;
    if (second != nullptr)
        *second = before_end < bytes ? memory : nullptr;
    if (second_bytes != nullptr)
        *second_bytes = bytes - before_end;
    return DS_OK;
}

// Nothing to copy back, because Lock handed out the sample memory itself.
HRESULT SecondaryBuffer::Unlock(void*, std::uint32_t, void*, std::uint32_t) { return DS_OK; }

// Applies the same change separately to the deferred and the live placement, so an immediate call
// leaves other deferred settings waiting for the commit. set_3d takes the lock.
template <class Change>
HRESULT SecondaryBuffer::place(bool valid, std::uint32_t apply, Change change)
{
    return mixer_->set_3d(
        valid, apply, [&] { change(voice_.deferred); },
        [&] {
            change(voice_.placement);
            mixer_->refresh_gains(voice_);
        });
}

HRESULT SecondaryBuffer::SetPosition(float x, float y, float z, std::uint32_t apply)
{
    return place(is_finite({x, y, z}), apply, [&](Placement& p) { p.position = {x, y, z}; });
}

HRESULT SecondaryBuffer::SetVelocity(float x, float y, float z, std::uint32_t apply)
{
    return place(is_finite({x, y, z}), apply, [&](Placement& p) { p.velocity = {x, y, z}; });
}

HRESULT SecondaryBuffer::SetMinDistance(float distance, std::uint32_t apply)
{
    // The comparison refuses zero, negative values and NaN, the second test infinity.
    return place(distance > 0 && std::isfinite(distance), apply, [&](Placement& p) { p.min_distance = distance; });
}

HRESULT SecondaryBuffer::SetMaxDistance(float distance, std::uint32_t apply)
{
    // A maximum below the minimum is accepted here; the mixer then uses the minimum as the upper
    // bound.
    return place(distance > 0 && std::isfinite(distance), apply, [&](Placement& p) { p.max_distance = distance; });
}

} // namespace norv::platform::dsound
