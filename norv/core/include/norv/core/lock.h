#pragma once
// Locks: the abstract lock, the recursive critical section and the scope guard.

#include <memory>

namespace norv {


class Lock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual ~Lock() = default;
};

// Recursive for its owning thread.
class CriticalSection : public Lock {
public:
    CriticalSection();
    ~CriticalSection() override;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() override;
    void unlock() override;
    // Takes the lock when it is free or already this thread's; false when
    // another thread holds it.
    bool try_lock();

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

// Holds a lock for the length of a scope, also when an exception leaves it.
class LockGuard {
public:
    explicit LockGuard(Lock& lock) : lock_(lock) { lock_.lock(); }
    ~LockGuard() { lock_.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Lock& lock_;
};

} // namespace norv
