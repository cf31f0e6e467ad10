/*
 * Fires named commands on a target as the clock passes their events. Each set_time() compares the
 * new time with the one before it, so the result depends on the sequence of calls.
 */
#include "norv/animate/command.h"

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate {

bool Execute::OnAttribute(xml::StreamResourceImpl&, const String& attribute, const String& text)
{
    if (attribute == "Name")
        return converter::convert(text, &name);
    if (attribute == "Time")
        return read_finite(text, &time);
    return false;
}

bool Command::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& text)
{
    if (name != "Target")
        return false;
    target_.set_path(text);
    return true;
}

bool Command::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Execute")
        return false;
    events_.emplace_back();
    return parser.ParseObject(events_.back());
}

void Command::set_time(double t)
{
    const double previous = previous_;
    // Stored before the target is looked up, so events passed without a target are not made up for
    // later.
    previous_ = t;
    const bool forward = t >= previous;
    for (const Execute& event : events_) {
        // From 1 to 2 fires an event at 2 but not one at 1. A step back counts as a wrap: from 3
        // to 1 fires events after 3 and those up to 1, not one at 2.
        const bool passed = forward ? previous < event.time && event.time <= t
                                    : previous < event.time || event.time <= t;
        // Looked up per event: a command may destroy its own target.
        animate::Object* target = target_.get();
        if (target == nullptr)
            return;
        if (passed)
            target->execute(event.name);
    }
}

double Command::get_length() const
{
    return events_.empty() ? 0.0 : events_.back().time;
}

} // namespace norv::animate
