#pragma once
// A sound hardware: it makes the representations of channels. Making one
// registers it in the sound hardware list, whose last entry is the current
// hardware; destroying it withdraws it.

#include <memory>

#include "norv/animate/object.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/hardware_manager.h"
#include "norv/noise/hard/channel_rep.h"

namespace norv::noise::hard {

class Hardware : public animate::Object {
public:
    // Registers; throws norv::Gluck while no sound hardware list exists.
    Hardware();
    // Withdraws from the list.
    ~Hardware() override;
    Hardware(const Hardware&) = delete;
    Hardware& operator=(const Hardware&) = delete;

    // A channel that plays one whole decoded sound of the type ("2D", "3D",
    // "Surround") and name (without extension).
    virtual std::unique_ptr<ChannelRep> create_static_channel(const Atom& type, const FilesystemString& name) = 0;
    // A channel fed from a queue of data sources.
    virtual std::unique_ptr<ChannelRep> create_streaming_channel(const Atom& type) = 0;
    virtual String get_name() const = 0;
};

} // namespace norv::noise::hard

template <>
struct norv::HardwareKind<norv::noise::hard::Hardware> {
    static constexpr const char* name = "norv::noise::hard::Hardware";
};

namespace norv::noise::hard {

using HardwareManager = norv::HardwareManager<Hardware>;

} // namespace norv::noise::hard
