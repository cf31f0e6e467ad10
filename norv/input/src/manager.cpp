#include "norv/input/manager.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/core/lock.h"
#include "norv/input/listener.h"

namespace norv::input {

namespace {

using Snapshot = std::vector<Listener*>;

// Every registration and removal, and every list made or freed, moves the
// version on. While it holds, the list is what it was, so the snapshot taken
// at that version is still a true copy and every entry of it is registered:
// delivery then neither copies nor searches.
std::uint64_t version = 0;

struct Listeners {
    std::list<Listener*> live;  // registration order; not owned
    // Shared with the deliveries still walking it, so that a nested dispatch
    // that needs a fresh snapshot cannot pull it from under them.
    std::shared_ptr<const Snapshot> snapshot;
    std::uint64_t snapshot_version = 0;

    std::shared_ptr<const Snapshot> current_snapshot()
    {
        if (snapshot == nullptr || snapshot_version != version) {
            snapshot = std::make_shared<const Snapshot>(live.begin(), live.end());
            snapshot_version = version;
        }
        return snapshot;
    }
};

// Touched on the window thread only.
Listeners* listeners = nullptr;
// Guarded by queue_lock().
std::deque<Event>* queue = nullptr;

CriticalSection& queue_lock()
{
    static CriticalSection lock;
    return lock;
}

std::optional<Event> pop_event()
{
    const LockGuard guard(queue_lock());
    if (queue == nullptr || queue->empty())
        return std::nullopt;
    std::optional<Event> event(std::move(queue->front()));
    queue->pop_front();
    return event;
}

bool is_registered(Listener* listener, std::uint64_t since)
{
    if (version == since)
        return true;
    return listeners != nullptr
        && std::find(listeners->live.begin(), listeners->live.end(), listener) != listeners->live.end();
}

// To the listeners registered when delivery began, skipping those an earlier
// one has unregistered meanwhile.
void deliver(Event& event)
{
    if (listeners == nullptr)
        return;
    const std::uint64_t since = version;
    const std::shared_ptr<const Snapshot> snapshot = listeners->current_snapshot();
    for (Listener* listener : *snapshot) {
        if (!is_registered(listener, since))
            continue;
        listener->on_event(event);
        if (event.handled)
            return;
    }
}

} // namespace

Manager::Creator::Creator()
{
    if (queue != nullptr || listeners != nullptr)
        throw Gluck("norv::input::Manager::Creator::Creator", "queue or listeners already exist");
    auto new_queue = std::make_unique<std::deque<Event>>();
    listeners = new Listeners;
    ++version;
    const LockGuard guard(queue_lock());
    queue = new_queue.release();
}

Manager::Creator::~Creator()
{
    {
        const LockGuard guard(queue_lock());
        delete std::exchange(queue, nullptr);
    }
    delete std::exchange(listeners, nullptr);
    ++version;
}

void Manager::push_event(const Event& event)
{
    const LockGuard guard(queue_lock());
    if (queue != nullptr)
        queue->push_back(event);
}

void Manager::dispatch_events()
{
    while (std::optional<Event> event = pop_event())
        deliver(*event);
}

hard::Hardware* Manager::find_hardware(const String& name)
{
    for (hard::Hardware* hardware : hard::HardwareManager::get_hardwares())
        if (hardware->get_name() == name)
            return hardware;
    return nullptr;
}

double Manager::get_control_value(const String& device, const String& control)
{
    const hard::Hardware* hardware = find_hardware(device);
    return hardware != nullptr ? hardware->get_value(control) : 0.0;
}

void Manager::add_listener(Listener* listener)
{
    if (listeners == nullptr)
        return;
    listeners->live.push_back(listener);
    ++version;
}

void Manager::remove_listener(Listener* listener)
{
    if (listeners == nullptr)
        return;
    listeners->live.remove(listener);
    ++version;
}

} // namespace norv::input
