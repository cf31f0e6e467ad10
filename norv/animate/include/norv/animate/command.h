#pragma once
// Command tracks: the "Commands" element of an animation. A track names its
// target by a path like a channel's and lists named events at times; when the
// animation's time passes an event, the target executes the event's name.
// Tracks fire going forward and on a wrap or rewind to an earlier time, which
// is how looping animations repeat their events.

#include <vector>

#include "norv/animate/object.h"
#include "norv/animate/target_path.h"
#include "norv/animate/tracks.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace norv::animate {

// One event, an "Execute" element.
class Execute : public xml::ObjectANSI {
public:
    // "Name", "Time".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;

    Atom name;
    double time = 0.0;
};

// One track, a "Command" element.
class Command : public xml::ObjectANSI {
public:
    static constexpr const char* element = "Command";

    // "Target": node names separated by '|'.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;
    // "Execute" appends an event.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    bool bind(Node& root, bool recursive) { return target_.bind(root, recursive); }

    // Fires, in list order, the events that lie after the previous time and
    // at or before t; going back in time, those after the previous time or
    // at or before t. Nothing fires without a target; t becomes the previous
    // time either way.
    void set_time(double t);
    // The time of the event listed last; 0 without events.
    double get_length() const;

private:
    std::vector<Execute> events_;
    // Below every event time until the first set_time.
    double previous_ = -1.0;
    TargetPath target_;
};

// The "Commands" element.
using Commands = Tracks<Command>;

} // namespace norv::animate
