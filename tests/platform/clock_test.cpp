/*
 * Checks the platform's two clocks and its sleep against real waiting. One test reads the
 * nanosecond counter in a tight loop; the others put a sleep between two readings, which
 * seconds_now turns into seconds by dividing the counter by its frequency. The bounds on sleeping
 * are loose, so a busy machine is less likely to fail them.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

double seconds_now()
{
    std::int64_t ticks = 0;
    std::int64_t per_second = 0;
    EXPECT_TRUE(performance_counter(&ticks));
    EXPECT_TRUE(performance_frequency(&per_second));
    return static_cast<double>(ticks) / static_cast<double>(per_second);
}

TEST(Clock, CounterCountsNanosecondsAndNeverGoesBack)
{
    std::int64_t per_second = 0;
    ASSERT_TRUE(performance_frequency(&per_second));
    EXPECT_EQ(per_second, 1'000'000'000);

    std::int64_t previous = 0;
    ASSERT_TRUE(performance_counter(&previous));
    for (int i = 0; i < 10000; ++i) {
        std::int64_t now = 0;
        ASSERT_TRUE(performance_counter(&now));
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(Clock, SleepIsMeasuredByBothClocks)
{
    const double start = seconds_now();
    const std::uint32_t start_ms = tick_count();
    sleep_ms(50);
    const double elapsed = seconds_now() - start;
    const std::uint32_t elapsed_ms = tick_count() - start_ms; // wraps correctly

    EXPECT_GE(elapsed, 0.04);
    EXPECT_LE(elapsed, 0.5);
    EXPECT_GE(elapsed_ms, 40u);
    EXPECT_LE(elapsed_ms, 500u);
}

// Without a handler SIGUSR1 would end the process; an empty one still interrupts the wait.
extern "C" void ignore_signal(int) {}

TEST(Clock, SleepResumesAfterASignal)
{
    const auto previous = std::signal(SIGUSR1, ignore_signal);
    std::atomic<bool> done{false};
    double elapsed = 0;
    std::thread sleeper([&] {
        const double start = seconds_now();
        sleep_ms(100);
        elapsed = seconds_now() - start;
        done = true;
    });
    // Keep interrupting until the sleep ends, so it is certainly hit mid-way.
    while (!done) {
        // The thread stays joinable until the join below, so its handle is valid even if it has
        // just finished.
        pthread_kill(sleeper.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sleeper.join();
    std::signal(SIGUSR1, previous);

    EXPECT_GE(elapsed, 0.09);
}

} // namespace
} // namespace norv::platform
