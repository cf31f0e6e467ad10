/*
 * Checks that the lock can be taken repeatedly by its owner, keeps other threads out, and is
 * released by its guard during stack unwinding. Because the owner can always take it again,
 * whether it is free is asked from a second thread.
 */
#include "norv/core/lock.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "norv/core/racing_threads.h"

namespace norv {
namespace {

bool free_for_another_thread(CriticalSection& section)
{
    bool taken = false;
    std::thread other([&] {
        // The result is written by the other thread and read only after the join, so it needs no
        // lock of its own.
        taken = section.try_lock();
        if (taken)
            section.unlock();
    });
    other.join();
    return taken;
}

TEST(CriticalSection, OwnerMayTakeItAgainAndMustReleaseAsOften)
{
    CriticalSection section;
    section.lock();
    section.lock();
    EXPECT_TRUE(section.try_lock());
    section.unlock();
    section.unlock();
    // Two locks and a successful try_lock make three holds; two releases leave one, so others are
    // still shut out until the third.
    EXPECT_FALSE(free_for_another_thread(section));
    section.unlock();
    EXPECT_TRUE(free_for_another_thread(section));
}

TEST(CriticalSection, ExcludesOtherThreads)
{
    CriticalSection section;
    long long total = 0;
    testing_support::failures_on_threads(4, 20000, [&](int) {
        const LockGuard guard(section);
        // A read and a write apart: unguarded, increments get lost.
        const long long seen = total;
        total = seen + 1;
        return true;
    });
    // Four threads making 20000 rounds each give 80000 only if no increment is lost.
    EXPECT_EQ(total, 4 * 20000);
}

TEST(LockGuard, UnlocksWhenAnExceptionLeavesItsScope)
{
    CriticalSection section;
    EXPECT_THROW(
        {
            const LockGuard guard(section);
            EXPECT_FALSE(free_for_another_thread(section));
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    EXPECT_TRUE(free_for_another_thread(section));
}

} // namespace
} // namespace norv
