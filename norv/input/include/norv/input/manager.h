#pragma once
// The input event queue and the listener list. Devices push events from any
// thread; once per frame the window thread dispatches them, oldest first, each
// to the listeners registered when its delivery began, until one handles it.

#include "norv/core/basic_string.h"
#include "norv/input/event.h"
#include "norv/input/hard/hardware.h"

namespace norv::input {

class Listener;

class Manager {
public:
    // The queue and the listener list exist while this lives.
    class Creator : public virtual hard::HardwareManager::Creator {
    public:
        Creator();
        // Drops the events still queued; the listeners belong to others.
        ~Creator();
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;
    };

    Manager() = delete;

    // Queues a copy; without a queue the event is dropped.
    static void push_event(const Event& event);
    // Delivers until the queue is empty, including events pushed meanwhile.
    // The lock is held only to pop, so listeners may push, register and
    // unregister. A listener's exception leaves the later events queued.
    static void dispatch_events();

    // The first input device of that name, or null.
    static hard::Hardware* find_hardware(const String& name);
    // 0 when no device has that name.
    static double get_control_value(const String& device, const String& control);

private:
    friend class Listener;
    static void add_listener(Listener* listener);
    static void remove_listener(Listener* listener);
};

} // namespace norv::input
