/*
 * Provides a silent device: play() destroys the source it is given, and both create calls return a
 * new channel rather than null. A Creator owns the single Hardware; constructing a second one
 * meanwhile throws and leaves the first intact.
 */
#include "norv/noise/hard/null/hardware.h"

#include "norv/core/gluck.h"

namespace norv::noise::hard::null {

namespace {

Hardware* hardware = nullptr;

} // namespace

void ChannelRep::play(std::unique_ptr<DataSource>) {}

std::unique_ptr<hard::ChannelRep> Hardware::create_static_channel(const Atom&, const FilesystemString&)
{
    return std::make_unique<ChannelRep>();
}

std::unique_ptr<hard::ChannelRep> Hardware::create_streaming_channel(const Atom&)
{
    return std::make_unique<ChannelRep>();
}

Creator::Creator()
{
    if (hardware != nullptr)
        throw Gluck("norv::noise::hard::null::Creator::Creator", "hardware already exists");
    hardware = new Hardware;
}

Creator::~Creator()
{
    delete hardware;
    hardware = nullptr;
}

} // namespace norv::noise::hard::null
