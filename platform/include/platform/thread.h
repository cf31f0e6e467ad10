#pragma once
// Threads, recursive locks and events.

#include <cstdint>
#include <memory>

namespace norv::platform {

// A lock that its owning thread may take again (as a Windows critical section).
class RecursiveMutex {
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

// A signal one thread waits on and another sets. A manual-reset event stays set
// until reset; an auto-reset event lets exactly one waiter through and clears itself.
class Event {
public:
    static constexpr std::uint32_t infinite = 0xffffffffu;

    Event(bool manual_reset, bool initially_set);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // True when the event was set within the timeout.
    bool wait(std::uint32_t timeout_ms = infinite);

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

// One operating-system thread running entry(argument).
class ThreadHandle {
public:
    ThreadHandle();
    ~ThreadHandle(); // detaches a thread that was neither joined nor detached
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    // False, starting nothing, when a thread is already held or cannot be made.
    bool start(void (*entry)(void*), void* argument);
    // Waits for the thread to end and lets it go.
    void join();
    // Lets the thread go without waiting.
    void detach();
    // True from a successful start until join or detach, also after the entry
    // has returned.
    bool is_running() const;
    // The system id of the held thread; 0 when none is held.
    std::uint32_t id() const;

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

std::uint32_t current_thread_id();

} // namespace norv::platform
