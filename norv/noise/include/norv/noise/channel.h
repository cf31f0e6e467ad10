#pragma once
// The game's handle on a sound: every operation goes to the representation
// the current hardware made. Deleting a channel that still sounds lets it
// play out (without looping) among the manager's immortal channels.

#include <memory>

#include "norv/animate/object.h"
#include "norv/noise/hard/channel_rep.h"

namespace norv::noise {

class Channel : public animate::Object {
public:
    explicit Channel(std::unique_ptr<hard::ChannelRep> rep);
    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool change_attribute(const Atom& name, double value) override;
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool change_attribute(const Atom& name, animate::Word value) override;
    bool change_attribute(const Atom& name, const FilesystemString& value) override;
    bool change_attribute(const Atom& name, const WString& value) override;
    bool get_attribute(const Atom& name, double& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, animate::Word& value) override;
    bool get_attribute(const Atom& name, FilesystemString& value) override;
    bool get_attribute(const Atom& name, WString& value) override;
    bool execute(const Atom& name) override;

    void play();
    void stop();
    bool is_finished();

private:
    std::unique_ptr<hard::ChannelRep> rep_;
};

} // namespace norv::noise
