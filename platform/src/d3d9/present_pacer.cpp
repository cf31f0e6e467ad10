/*
 * Spaces presents one refresh period apart by sleeping until a running deadline on the performance
 * counter.
 */
#include "d3d9/present_pacer.h"

#include "platform/clock.h"

namespace norv::platform::d3d9 {

namespace {

constexpr int default_hertz = 60;

} // namespace

void PresentPacer::set_rate(int hertz)
{
    std::int64_t ticks_per_second = 0;
    performance_frequency(&ticks_per_second);
    period_ = ticks_per_second / (hertz > 0 ? hertz : default_hertz);
}

void PresentPacer::wait()
{
    std::int64_t now = 0;
    performance_counter(&now);
    // The first present, or one over a period late, returns without sleeping.
    if (next_ == 0 || now > next_ + period_) {
        next_ = now + period_;
        return;
    }
    sleep_until(next_);
    next_ += period_;
}

} // namespace norv::platform::d3d9
