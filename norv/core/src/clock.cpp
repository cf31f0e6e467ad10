#include "norv/core/clock.h"

#include <atomic>
#include <cmath>

#include "platform/clock.h"

namespace norv {

namespace {

constexpr std::int64_t fake_ticks_per_second = 1000000;
// Any fixed value will do; not 0, which some callers take for "never".
constexpr std::int64_t fake_start = 1000000;

// The loader thread may read the clock too.
std::atomic<bool> fake{false};
std::atomic<std::int64_t> fake_ticks{fake_start};

} // namespace

void use_fake_clock()
{
    fake_ticks.store(fake_start);
    fake.store(true);
}

void advance_fake_clock(double seconds)
{
    fake_ticks.fetch_add(std::llround(seconds * fake_ticks_per_second));
}

std::int64_t get_ticks()
{
    if (fake.load())
        return fake_ticks.load();
    std::int64_t ticks = 0;
    if (platform::performance_counter(&ticks))
        return ticks;
    return platform::tick_count();
}

double get_seconds_per_tick()
{
    if (fake.load())
        return 1.0 / fake_ticks_per_second;
    std::int64_t frequency = 0;
    if (!platform::performance_frequency(&frequency) || frequency == 0)
        return 0.001;
    return static_cast<double>(1.0L / static_cast<long double>(frequency));
}

void sleep(std::uint32_t milliseconds)
{
    platform::sleep_ms(milliseconds);
}

} // namespace norv
