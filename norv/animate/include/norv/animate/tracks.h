#pragma once
// A list of tracks loaded from one kind of child element, in file order:
// the channels of one value kind, or the command tracks. Several elements of
// the list's own name add to one list.

#include <algorithm>
#include <vector>

#include "norv/animate/object.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate {

// Track: an XML loader with bind(root, recursive) -> bool, set_time(t),
// get_length() -> double and the name of its element as Track::element.
template <class Track>
class Tracks : public xml::ObjectANSI {
public:
    // Each child of the track's element name appends a track.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override
    {
        if (name != Track::element)
            return false;
        tracks_.emplace_back();
        return parser.ParseObject(tracks_.back());
    }

    // Every track is tried; true when each found its target.
    bool bind(Node& root, bool recursive)
    {
        bool all = true;
        for (Track& track : tracks_) {
            if (!track.bind(root, recursive))
                all = false;
        }
        return all;
    }

    void set_time(double t)
    {
        for (Track& track : tracks_)
            track.set_time(t);
    }

    // The largest of 0 and every track's length.
    double get_length() const
    {
        double length = 0.0;
        for (const Track& track : tracks_)
            length = std::max(length, track.get_length());
        return length;
    }

private:
    std::vector<Track> tracks_;
};

} // namespace norv::animate
