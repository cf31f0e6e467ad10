/*
 * Translates calls on the primary buffer into state of the shared mixer: volume becomes the master
 * gain and the 3-D calls edit the listener. Play and Stop both go through run, which records the
 * state and then drives the output callback, if there is one. Setters check their arguments before
 * touching the mixer, so a refused call changes nothing.
 */
#include "primary_buffer.h"

namespace norv::platform::dsound {

PrimaryBuffer::PrimaryBuffer(std::shared_ptr<Mixer> mixer, std::uint32_t flags)
    : mixer_(std::move(mixer)), flags_(flags)
{
}

HRESULT PrimaryBuffer::QueryInterface(const GUID& iid, void** object)
{
    if (object == nullptr)
        return DSERR_INVALIDPARAM;
    *object = nullptr;
    // The property set of the original is not offered; callers only hold it.
    if (!(iid == IID_IDirectSound3DListener) || (flags_ & DSBCAPS_CTRL3D) == 0)
        return DSERR_NOINTERFACE;
    // The listener interface is the same object under the same count, so the caller owes one more
    // Release.
    AddRef();
    *object = static_cast<IDirectSound3DListener*>(this);
    return DS_OK;
}

HRESULT PrimaryBuffer::GetStatus(std::uint32_t* status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    const std::lock_guard guard(mixer_->lock());
    *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (format == nullptr)
        return DSERR_INVALIDPARAM;
    // Nothing is stored: the mix format is fixed, and the call only confirms that the caller asks
    // for exactly that one.
    const bool mix_format = format->wFormatTag == WAVE_FORMAT_PCM && format->nChannels == mix_channels &&
                            format->nSamplesPerSec == mix_rate && format->wBitsPerSample == 16 &&
                            format->nBlockAlign == 2 * mix_channels;
    return mix_format ? DS_OK : DSERR_BADFORMAT;
}

HRESULT PrimaryBuffer::SetVolume(std::int32_t volume)
{
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    const std::lock_guard guard(mixer_->lock());
    mixer_->set_master_volume(volume);
    return DS_OK;
}

void PrimaryBuffer::run(bool running)
{
    // The callback is copied under the lock because the device's destructor clears the member
    // under it. It is empty for a manual device or once the device is gone; then only the status
    // changes.
    std::function<void(bool)> run_output;
    {
        const std::lock_guard guard(mixer_->lock());
        playing_ = running;
        run_output = mixer_->run_output;
    }
    // Outside the mixer's lock: pausing waits for a mixing pass, which takes it.
    if (run_output)
        run_output(running);
}

HRESULT PrimaryBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags)
{
    // A request without the looping flag is refused, as GetStatus reports a playing primary buffer
    // as looping.
    if ((flags & DSBPLAY_LOOPING) == 0)
        return DSERR_INVALIDPARAM;
    run(true);
    return DS_OK;
}

HRESULT PrimaryBuffer::Stop()
{
    run(false);
    return DS_OK;
}

// Edits the deferred listener and, for an immediate change, hands the whole of it to set_listener,
// which recomputes the gains of all voices. Changes deferred earlier therefore go live too. set_3d
// takes the lock, so callers must not hold it.
template <class Change>
HRESULT PrimaryBuffer::change_listener(bool valid, std::uint32_t apply, Change change)
{
    return mixer_->set_3d(
        valid, apply, [&] { change(mixer_->deferred_listener()); },
        [&] { mixer_->set_listener(mixer_->deferred_listener()); });
}

HRESULT PrimaryBuffer::SetPosition(float x, float y, float z, std::uint32_t apply)
{
    return change_listener(is_finite({x, y, z}), apply, [&](Listener& l) { l.position = {x, y, z}; });
}

HRESULT PrimaryBuffer::SetVelocity(float x, float y, float z, std::uint32_t apply)
{
    return change_listener(is_finite({x, y, z}), apply, [&](Listener& l) { l.velocity = {x, y, z}; });
}

HRESULT PrimaryBuffer::SetOrientation(float front_x, float front_y, float front_z, float top_x, float top_y,
                                      float top_z, std::uint32_t apply)
{
    // One bad component in either vector refuses the whole call, so front and top change together
    // or not at all.
    const bool valid = is_finite({front_x, front_y, front_z}) && is_finite({top_x, top_y, top_z});
    return change_listener(valid, apply, [&](Listener& l) {
        l.front = {front_x, front_y, front_z};
        l.top = {top_x, top_y, top_z};
    });
}

HRESULT PrimaryBuffer::CommitDeferredSettings()
{
    // This also commits the deferred placements of every secondary buffer on the mixer, not just
    // the listener.
    const std::lock_guard guard(mixer_->lock());
    mixer_->commit_deferred();
    return DS_OK;
}

} // namespace norv::platform::dsound
