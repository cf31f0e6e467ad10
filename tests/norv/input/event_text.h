#pragma once
// Input events as short texts, and a way to take every queued event, so tests
// compare what devices and listeners see with plain string lists.

#include <cstdio>
#include <string>
#include <vector>

#include "norv/input/event.h"
#include "norv/input/listener.h"
#include "norv/input/manager.h"

namespace norv::testing_support {

// "<device> <kind> <control>", or for a typed character "<device> 2 U+XXXX"
// with one code per UTF-16 unit.
inline std::string describe(const input::Event& event)
{
    std::string text(event.device.begin(), event.device.end());
    text += " " + std::to_string(event.kind) + " ";
    text.append(event.control.begin(), event.control.end());
    for (const char16_t unit : event.text) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unit));
        text += code;
    }
    return text;
}

// Dispatches the queue and returns the events it held, in order.
inline std::vector<std::string> take_events()
{
    class Collector : public input::Listener {
    public:
        void on_event(input::Event& event) override { events.push_back(describe(event)); }
        std::vector<std::string> events;
    };
    Collector collector;
    input::Manager::dispatch_events();
    return collector.events;
}

} // namespace norv::testing_support
