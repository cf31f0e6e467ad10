/*
 * Counts time in nanoseconds of the monotonic clock, which setting the wall clock does not move.
 * The millisecond count derives from the same ticks, and sleep_until takes its deadline on that
 * scale, while sleep_ms takes a length from now.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace norv::platform {

namespace {
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
constexpr std::int64_t nanoseconds_per_millisecond = 1'000'000;
}

bool performance_counter(std::int64_t* ticks)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    *ticks = static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
    return true;
}

bool performance_frequency(std::int64_t* ticks_per_second)
{
    timespec resolution{};
    // Only asks whether the clock exists; the resolution itself is dropped, since ticks are
    // nanoseconds whatever the clock's step.
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        return false;
    *ticks_per_second = nanoseconds_per_second;
    return true;
}

std::uint32_t tick_count()
{
    std::int64_t ticks = 0;
    performance_counter(&ticks);
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned
    // differences stay right across one wrap.
    return static_cast<std::uint32_t>(ticks / nanoseconds_per_millisecond);
}

void sleep_ms(std::uint32_t milliseconds)
{
    timespec remaining{};
    remaining.tv_sec = static_cast<std::time_t>(milliseconds / 1000);
    // 1500 ms becomes 1 s and 500,000,000 ns, keeping tv_nsec below one second as nanosleep
    // demands.
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * nanoseconds_per_millisecond;
    // A signal handler cuts the sleep short; the kernel reports what is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void sleep_until(std::int64_t ticks)
{
    timespec deadline{};
    deadline.tv_sec = static_cast<std::time_t>(ticks / nanoseconds_per_second);
    deadline.tv_nsec = static_cast<long>(ticks % nanoseconds_per_second);
    // A signal handler cuts the sleep short; the deadline stays.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace norv::platform
