/*
 * Forwards each attribute, command and playback call to the one hardware representation the
 * channel owns, handing back its answer unchanged. The channel keeps no state of its own beyond
 * that pointer. Deleting a channel does not cut off its sound: a representation still sounding
 * passes to the manager.
 */
#include "norv/noise/channel.h"

#include "channel_attributes.h"
#include "norv/noise/manager.h"

namespace norv::noise {

// The pointer must not be null, since every method and the destructor use it unchecked.
Channel::Channel(std::unique_ptr<hard::ChannelRep> rep) : rep_(std::move(rep)) {}

Channel::~Channel()
{
    // A finished representation is deleted here, together with the channel.
    if (rep_->is_finished())
        return;
    // Looping has to end before the hand-over, because the manager deletes a representation only
    // once it reports itself finished.
    rep_->change_attribute(attributes::loop(), 0.0);
    Manager::keep_until_finished(std::move(rep_));
}

bool Channel::change_attribute(const Atom& name, double value) { return rep_->change_attribute(name, value); }

bool Channel::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    return rep_->change_attribute(name, value);
}

bool Channel::change_attribute(const Atom& name, animate::Word value) { return rep_->change_attribute(name, value); }

bool Channel::change_attribute(const Atom& name, const FilesystemString& value)
{
    return rep_->change_attribute(name, value);
}

bool Channel::change_attribute(const Atom& name, const WString& value) { return rep_->change_attribute(name, value); }

bool Channel::get_attribute(const Atom& name, double& value) { return rep_->get_attribute(name, value); }

bool Channel::get_attribute(const Atom& name, math::Vector3<float>& value) { return rep_->get_attribute(name, value); }

bool Channel::get_attribute(const Atom& name, animate::Word& value) { return rep_->get_attribute(name, value); }

bool Channel::get_attribute(const Atom& name, FilesystemString& value) { return rep_->get_attribute(name, value); }

bool Channel::get_attribute(const Atom& name, WString& value) { return rep_->get_attribute(name, value); }

bool Channel::execute(const Atom& name) { return rep_->execute(name); }

// No new data source is handed over with the call.
void Channel::play() { rep_->play(nullptr); }

void Channel::stop() { rep_->stop(); }

bool Channel::is_finished() { return rep_->is_finished(); }

} // namespace norv::noise
