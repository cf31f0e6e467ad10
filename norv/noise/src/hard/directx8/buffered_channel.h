#pragma once
// What static and streaming channels share: the channel attributes and
// their effect on the DirectSound buffer the channel holds, if any.

#include "channel_attributes.h"
#include "layout.h"
#include "norv/noise/hard/channel_rep.h"

namespace norv::noise::hard::directx8 {

class BufferedChannel : public hard::ChannelRep {
public:
    bool change_attribute(const Atom& name, double value) override;
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, double& value) override;
    using hard::ChannelRep::change_attribute;
    using hard::ChannelRep::get_attribute;

protected:
    // "Loop" went to 0 while a buffer is held.
    virtual void on_loop_cleared() {}

    ChannelSettings settings_;
    platform::dsound::IDirectSoundBuffer* buffer_ = nullptr;
    platform::dsound::IDirectSound3DBuffer* buffer_3d_ = nullptr;
};

} // namespace norv::noise::hard::directx8
