#pragma once
// A sound hardware that only records: what each channel is asked, in order,
// and which channels were made. Sounds open nothing, so any name works.

#include <memory>
#include <string>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/noise/hard/hardware.h"

namespace norv::testing_support {

class RecordingChannel : public noise::hard::ChannelRep {
public:
    bool change_attribute(const Atom& name, double value) override
    {
        if (name == Atom("Volume"))
            volumes.push_back(value);
        else if (name == Atom("Loop"))
            loop = value;
        const String& text = name.get_name();
        const String call = String::format("%.*s %g", static_cast<int>(text.size()), text.data(), value);
        calls.push_back(std::string(call.begin(), call.end()));
        return true;
    }
    void play(std::unique_ptr<noise::DataSource> source) override
    {
        played.push_back(source != nullptr ? source->get_length() : -1);
        calls.push_back("play");
        finished = false;
    }
    void stop() override
    {
        ++stops;
        calls.push_back("stop");
        finished = true;
    }
    bool is_finished() override { return finished; }

    // Every attribute change ("Volume 0.5") and every play and stop.
    std::vector<std::string> calls;
    std::vector<double> volumes;
    // The length of each source played (-1 for none): tells pieces apart.
    std::vector<int> played;
    double loop = -1;
    int stops = 0;
    bool finished = true;
};

class RecordingHardware : public noise::hard::Hardware {
public:
    struct StaticChannel {
        Atom type;
        std::string name;
        RecordingChannel* channel;
    };

    std::unique_ptr<noise::hard::ChannelRep> create_static_channel(const Atom& type,
                                                                   const FilesystemString& name) override
    {
        auto made = std::make_unique<RecordingChannel>();
        const String& text = name.get_text();
        statics.push_back({type, std::string(text.begin(), text.end()), made.get()});
        return made;
    }
    std::unique_ptr<noise::hard::ChannelRep> create_streaming_channel(const Atom& type) override
    {
        auto made = std::make_unique<RecordingChannel>();
        streaming_type = type;
        streaming = made.get();
        return made;
    }
    String get_name() const override { return "recording"; }

    // In the order they were made; the channels live as long as their owners.
    std::vector<StaticChannel> statics;
    // The last streaming channel made.
    RecordingChannel* streaming = nullptr;
    Atom streaming_type;
};

} // namespace norv::testing_support
