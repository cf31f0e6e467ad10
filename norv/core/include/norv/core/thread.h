#pragma once
// The worker-thread base: a derived class puts its loop in run(), which polls
// should_stop(). The owner asks the thread to stop and joins it in its own
// destructor, while the derived object is still whole; the base destructor
// does the same for a thread still held, so the thread never outlives the
// object's memory.

#include <atomic>

#include "platform/thread.h"

namespace norv {

class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False, starting nothing, while a thread is held (running or not joined).
    bool start();
    // Waits for run() to return; nothing when no thread is held.
    void join();
    bool should_stop() const { return stop_requested_.load(std::memory_order_acquire); }

protected:
    virtual void run() = 0;
    void request_stop() { stop_requested_.store(true, std::memory_order_release); }

private:
    static void entry(void* object);

    std::atomic<bool> stop_requested_{false};
    platform::ThreadHandle handle_;
};

} // namespace norv
