/*
 * Manages the DirectSound device, the listener and lists of channels it does not own: the caller
 * gets each channel, and a channel takes itself out of the lists on destruction. update() steps
 * the 3-D voices, shares out the limited buffers by priority, refills the streaming rings and last
 * commits the deferred 3-D settings.
 */
#include "norv/noise/hard/directx8/hardware.h"

#include <algorithm>
#include <cmath>

#include "channel_static.h"
#include "channel_streaming.h"

namespace norv::noise::hard::directx8 {

namespace {

constexpr double ring_seconds = 5.0;

} // namespace

Hardware::Hardware(dsound::IDirectSound8* device, dsound::IDirectSoundBuffer* primary)
    : device_(device), primary_(primary)
{
    dsound::DSCAPS caps{};
    caps.dwSize = sizeof caps;
    device_->GetCaps(&caps);
    // A primary buffer that keeps playing keeps the mixer running, which avoids restarting it for
    // each sound.
    primary_->Play(0, 0, dsound::DSBPLAY_LOOPING);
    void* listener = nullptr;
    if (dsound::succeeded(primary_->QueryInterface(dsound::IID_IDirectSound3DListener, &listener)))
        listener_ = static_cast<dsound::IDirectSound3DListener*>(listener);
}

Hardware::~Hardware()
{
    // Each channel stays as an object that keeps nothing of the hardware.
    for (ChannelStatic* channel : statics_)
        channel->drop_hardware();
    for (ChannelStreaming* channel : streamings_)
        channel->drop_hardware();
    if (listener_ != nullptr)
        listener_->Release();
    primary_->Stop();
    primary_->Release();
    device_->Release();
}

bool Hardware::change_attribute(const Atom& name, double value)
{
    static const Atom global_volume("GlobalVolume");
    if (name != global_volume || !std::isfinite(value))
        return false;
    global_volume_ = std::clamp(value, 0.0, 1.0);
    primary_->SetVolume(attenuation_of(global_volume_));
    return true;
}

bool Hardware::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    static const Atom position("Position");
    static const Atom speed("Speed");
    static const Atom front("Front");
    static const Atom up("Up");
    // Checked before the name, so a NaN or infinite component never reaches the stored values or
    // DirectSound.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        return false;
    if (name == position) {
        position_ = value;
        if (listener_ != nullptr)
            listener_->SetPosition(value.x, value.y, value.z, dsound::DS3D_DEFERRED);
    } else if (name == speed) {
        speed_ = value;
        if (listener_ != nullptr)
            listener_->SetVelocity(value.x, value.y, value.z, dsound::DS3D_DEFERRED);
    } else if (name == front) {
        // Front and up are only stored here, since SetOrientation() takes both at once; update()
        // sends them together.
        front_ = value;
    } else if (name == up) {
        up_ = value;
    } else {
        return false;
    }
    return true;
}

bool Hardware::change_attribute(const Atom& name, animate::Word)
{
    static const Atom environment("Environment");
    return name == environment;
}

std::unique_ptr<hard::ChannelRep> Hardware::create_static_channel(const Atom& type, const FilesystemString& name)
{
    return std::make_unique<ChannelStatic>(*this, type, name);
}

std::unique_ptr<hard::ChannelRep> Hardware::create_streaming_channel(const Atom& type)
{
    return std::make_unique<ChannelStreaming>(*this, type, ring_seconds);
}

void Hardware::update(double seconds)
{
    // Stepping comes first because it computes the priorities that the sort uses, and finished
    // voices leave before they could take up a place.
    for (auto voice = voices_.begin(); voice != voices_.end();) {
        ChannelStatic* stepped = *voice;
        stepped->step(seconds, position_);
        if (stepped->is_voice_finished()) {
            voice = voices_.erase(voice);
            // erase() has made the voice's own entry invalid; if it stayed set, a later stop()
            // would remove it again.
            stepped->leave_voices();
        } else {
            ++voice;
        }
    }
    // A stable sort that keeps every voice's entry valid.
    voices_.sort([](const ChannelStatic* a, const ChannelStatic* b) { return a->get_priority() > b->get_priority(); });
    // Acquiring and releasing happen in rank order in one pass, so a voice that rises into the
    // limit takes its buffer before the one it displaces gives its own back, and for that moment
    // more than voice_limit buffers can be held.
    std::size_t index = 0;
    for (ChannelStatic* voice : voices_) {
        if (index < voice_limit && !voice->holds_buffer())
            voice->acquire();
        else if (index >= voice_limit && voice->holds_buffer())
            voice->release();
        ++index;
    }
    for (ChannelStreaming* channel : streamings_)
        channel->refill();
    if (listener_ != nullptr) {
        // Committed last, so that the 3-D settings of voices that acquired a buffer above apply in
        // the same update.
        listener_->SetOrientation(front_.x, front_.y, front_.z, up_.x, up_.y, up_.z, dsound::DS3D_DEFERRED);
        listener_->CommitDeferredSettings();
    }
}

} // namespace norv::noise::hard::directx8
