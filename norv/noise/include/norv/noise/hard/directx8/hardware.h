#pragma once
// The sound hardware that plays, over the DirectSound-shaped device: static
// channels share one decoded buffer per sound and play duplicates of it, at
// most twelve "3D" voices hold a buffer at a time (the nearest), and
// streaming channels refill their rings once per frame.

#include <list>
#include <memory>

#include "norv/math/vector3.h"
#include "norv/noise/hard/hardware.h"
#include "platform/direct_sound.h"

namespace norv::noise::hard::directx8 {

class ChannelStatic;
class ChannelStreaming;

class Hardware : public hard::Hardware {
public:
    // Takes over the device and the primary buffer; starts the primary
    // buffer and finds the listener.
    Hardware(platform::dsound::IDirectSound8* device, platform::dsound::IDirectSoundBuffer* primary);
    // Every channel still bound to it stops and keeps nothing of it.
    ~Hardware() override;

    // "GlobalVolume" (clamped to [0, 1]) and the listener's "Position",
    // "Speed", "Front" and "Up"; "Environment" is accepted and unused.
    bool change_attribute(const Atom& name, double value) override;
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool change_attribute(const Atom& name, animate::Word value) override;
    using hard::Hardware::change_attribute;

    std::unique_ptr<hard::ChannelRep> create_static_channel(const Atom& type, const FilesystemString& name) override;
    // A ring of five seconds.
    std::unique_ptr<hard::ChannelRep> create_streaming_channel(const Atom& type) override;
    String get_name() const override { return "directx8"; }

    // Once per frame: ranks the 3-D voices, refills the streaming channels
    // and commits the listener.
    void update(double seconds);

    platform::dsound::IDirectSound8* get_device() const { return device_; }

    // Bookkeeping of the channels bound to this hardware; each channel keeps
    // its entries, so coming and going takes constant time.
    using Statics = std::list<ChannelStatic*>;
    using Streamings = std::list<ChannelStreaming*>;
    Statics::iterator add_static(ChannelStatic* channel) { return statics_.insert(statics_.end(), channel); }
    void remove_static(Statics::iterator entry) { statics_.erase(entry); }
    // The playing 3-D voices; update drops the voices that finish and tells
    // them.
    Statics::iterator add_voice(ChannelStatic* voice) { return voices_.insert(voices_.end(), voice); }
    void remove_voice(Statics::iterator entry) { voices_.erase(entry); }
    Streamings::iterator add_streaming(ChannelStreaming* channel)
    {
        return streamings_.insert(streamings_.end(), channel);
    }
    void remove_streaming(Streamings::iterator entry) { streamings_.erase(entry); }

    // How many 3-D voices may hold a buffer at once.
    static constexpr int voice_limit = 12;

private:
    platform::dsound::IDirectSound8* device_;
    platform::dsound::IDirectSoundBuffer* primary_;
    platform::dsound::IDirectSound3DListener* listener_ = nullptr;
    Statics voices_;
    Statics statics_;
    Streamings streamings_;
    math::Vector3<float> front_{0, 0, 1};
    math::Vector3<float> up_{0, 1, 0};
    math::Vector3<float> position_;
    math::Vector3<float> speed_;
    double global_volume_ = 1.0;
};

} // namespace norv::noise::hard::directx8
