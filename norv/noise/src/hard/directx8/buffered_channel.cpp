/*
 * Stores a channel's attributes and passes a changed one on to the DirectSound buffer if one is
 * held. Without a buffer the value only stays in settings_, from which ChannelStatic::acquire()
 * sets up the buffer it takes later. 3-D values are sent deferred and take effect when
 * Hardware::update() commits them.
 */
#include "buffered_channel.h"

namespace norv::noise::hard::directx8 {

bool BufferedChannel::change_attribute(const Atom& name, double value)
{
    Setting changed = Setting::none;
    if (!settings_.change(name, value, changed))
        return false;
    if (buffer_ != nullptr) {
        // Only clearing the loop acts on a held buffer; setting it is just stored, and
        // ChannelStatic reads it when it next acquires a buffer or counts silently past the end.
        if (changed == Setting::volume)
            buffer_->SetVolume(attenuation_of(settings_.volume));
        else if (changed == Setting::pan)
            buffer_->SetPan(pan_of(settings_.pan));
        else if (changed == Setting::loop && !settings_.loop)
            on_loop_cleared();
    }
    if (buffer_3d_ != nullptr) {
        if (changed == Setting::min_distance)
            buffer_3d_->SetMinDistance(static_cast<float>(settings_.min_distance), dsound::DS3D_DEFERRED);
        else if (changed == Setting::max_distance)
            buffer_3d_->SetMaxDistance(static_cast<float>(settings_.max_distance), dsound::DS3D_DEFERRED);
    }
    return true;
}

bool BufferedChannel::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    Setting changed = Setting::none;
    if (!settings_.change(name, value, changed))
        return false;
    if (buffer_3d_ != nullptr && changed == Setting::position)
        buffer_3d_->SetPosition(value.x, value.y, value.z, dsound::DS3D_DEFERRED);
    else if (buffer_3d_ != nullptr && changed == Setting::speed)
        buffer_3d_->SetVelocity(value.x, value.y, value.z, dsound::DS3D_DEFERRED);
    return true;
}

bool BufferedChannel::get_attribute(const Atom& name, double& value) { return settings_.get(name, value); }

} // namespace norv::noise::hard::directx8
