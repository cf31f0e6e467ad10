/*
 * Forwards channel creation to the last registered hardware and holds channels that must play on
 * after their owner lets go. Such channels enter through keep_until_finished() and leave when
 * update() finds them finished. The list exists only during a Creator's lifetime.
 */
#include "norv/noise/manager.h"

#include <list>

#include "norv/core/gluck.h"

namespace norv::noise {

namespace {

std::list<std::unique_ptr<hard::ChannelRep>>* immortal_channels = nullptr;

// Takes the public caller's name so that the exception points there.
hard::Hardware* current_hardware(const char* function)
{
    if (hard::HardwareManager::get_hardwares().empty())
        throw Gluck(function, "get_hardwares().empty()");
    return hard::HardwareManager::get_last_hardware();
}

} // namespace

Manager::Creator::Creator()
{
    if (immortal_channels != nullptr)
        throw Gluck("norv::noise::Manager::Creator::Creator", "immortal_channels already exists");
    immortal_channels = new std::list<std::unique_ptr<hard::ChannelRep>>;
}

Manager::Creator::~Creator()
{
    delete immortal_channels;
    // Null marks the list as absent: the functions below test for it, and a later Creator can be
    // constructed.
    immortal_channels = nullptr;
}

void Manager::Creator::update(double)
{
    if (immortal_channels != nullptr)
        immortal_channels->remove_if([](const std::unique_ptr<hard::ChannelRep>& rep) { return rep->is_finished(); });
}

hard::Hardware* Manager::get_hardware() { return current_hardware("norv::noise::Manager::get_hardware"); }

std::unique_ptr<Channel> Manager::create_immortal_static_channel(const Atom& type, const FilesystemString& name)
{
    hard::Hardware* hardware = current_hardware("norv::noise::Manager::create_immortal_static_channel");
    return std::make_unique<Channel>(hardware->create_static_channel(type, name));
}

std::size_t Manager::count_immortal_channels() { return immortal_channels != nullptr ? immortal_channels->size() : 0; }

void Manager::keep_until_finished(std::unique_ptr<hard::ChannelRep> rep)
{
    // Without a list, rep is destroyed on return, which ends the channel at once.
    if (immortal_channels != nullptr)
        immortal_channels->push_back(std::move(rep));
}

} // namespace norv::noise
