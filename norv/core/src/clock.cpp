#include "norv/core/clock.h"

#include "platform/clock.h"

namespace norv {

std::int64_t get_ticks()
{
    std::int64_t ticks = 0;
    if (platform::performance_counter(&ticks))
        return ticks;
    return platform::tick_count();
}

double get_seconds_per_tick()
{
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
