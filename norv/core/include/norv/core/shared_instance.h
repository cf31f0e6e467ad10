#pragma once
// One object shared by everything that uses it: made by the first user to
// join, deleted by the last one to leave, made afresh by a later join. Users
// may join and leave on any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>

namespace norv {

template <class T>
class SharedInstance {
public:
    constexpr SharedInstance() = default;
    SharedInstance(const SharedInstance&) = delete;
    SharedInstance& operator=(const SharedInstance&) = delete;

    void join()
    {
        std::int32_t users = users_.load(std::memory_order_relaxed);
        while (users > 0) {
            if (users_.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                return;
        }
        const std::lock_guard guard(transition_);
        if (users_.load(std::memory_order_relaxed) == 0)
            instance_.store(new T(), std::memory_order_release);
        users_.fetch_add(1, std::memory_order_release);
    }

    void leave()
    {
        std::int32_t users = users_.load(std::memory_order_relaxed);
        while (users > 1) {
            if (users_.compare_exchange_weak(users, users - 1, std::memory_order_release,
                                             std::memory_order_relaxed))
                return;
        }
        const std::lock_guard guard(transition_);
        if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete instance_.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Only between a join and its leave.
    T& get() const { return *instance_.load(std::memory_order_acquire); }

private:
    // Invariant: the count moves between 0 and 1 only under the mutex, and the
    // instance exists exactly while the count is above 0; so a user that sees
    // a count above 0 may add itself without the mutex and finds the instance,
    // and the instance is deleted only after every other user has left.
    std::mutex transition_;
    std::atomic<std::int32_t> users_{0};
    std::atomic<T*> instance_{nullptr};

    // Users with static storage may leave after this object's own lifetime
    // has ended at exit, so it must have nothing to destroy.
    static_assert(std::is_trivially_destructible_v<std::mutex>);
};

} // namespace norv
