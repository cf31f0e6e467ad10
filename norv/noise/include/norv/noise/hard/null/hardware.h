#pragma once
// The silent hardware: every channel finishes at once. It is always
// registered first, so it stays current when no real hardware starts.

#include "norv/noise/hard/hardware.h"

namespace norv::noise::hard::null {

class ChannelRep : public hard::ChannelRep {
public:
    // The source is dropped at once.
    void play(std::unique_ptr<DataSource> source) override;
    void stop() override {}
    bool is_finished() override { return true; }
};

class Hardware : public hard::Hardware {
public:
    std::unique_ptr<hard::ChannelRep> create_static_channel(const Atom& type, const FilesystemString& name) override;
    std::unique_ptr<hard::ChannelRep> create_streaming_channel(const Atom& type) override;
    String get_name() const override { return "null"; }
};

// Makes the one silent hardware; the sound hardware list must exist.
class Creator {
public:
    // Throws norv::Gluck when the hardware exists already.
    Creator();
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;
};

} // namespace norv::noise::hard::null
