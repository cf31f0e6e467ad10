#pragma once
// Base of every input consumer. A listener is registered from construction to
// destruction, and receives the dispatched events in registration order.

namespace norv::input {

struct Event;

class Listener {
public:
    // Registers at the back of the manager's list; outside the manager's
    // lifetime a listener is simply never registered.
    Listener();
    virtual ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Setting event.handled stops the event here.
    virtual void on_event(Event& event);
};

} // namespace norv::input
