#pragma once
// What a channel does, made by the current sound hardware: plays, stops and
// tells when it has finished; its properties go through the attribute
// operations of norv::animate::Object.

#include <memory>

#include "norv/animate/object.h"
#include "norv/noise/data_source.h"

namespace norv::noise::hard {

class ChannelRep : public animate::Object {
public:
    ChannelRep() = default;
    ChannelRep(const ChannelRep&) = delete;
    ChannelRep& operator=(const ChannelRep&) = delete;
    ~ChannelRep() override = default;

    // Streaming channels queue the source; static channels are given none.
    virtual void play(std::unique_ptr<DataSource> source) = 0;
    virtual void stop() = 0;
    virtual bool is_finished() = 0;
};

} // namespace norv::noise::hard
