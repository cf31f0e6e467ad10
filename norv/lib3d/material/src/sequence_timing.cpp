/*
 * Stores each frame's start as a running sum of durations, turns a time into a frame by binary
 * search, and steps a clock by loop type.
 */
#include "norv/lib3d/material/sequence_timing.h"

#include <algorithm>
#include <cmath>

namespace norv::lib3d::material {

void SequenceTiming::clear()
{
    starts_.clear();
    total_ = 0;
}

void SequenceTiming::add_frame(double duration)
{
    starts_.push_back(total_);
    total_ += duration;
}

double SequenceTiming::get_frame_value(unsigned i) const
{
    // Durations 2 and 3 give starts 0 and 2 and total 5; index 2 or above returns 5.
    return i < starts_.size() ? starts_[i] : total_;
}

int SequenceTiming::frame_at(double time) const
{
    if (starts_.empty() || time <= starts_.front())
        return 0;
    // The first start above the time; its predecessor is the frame shown.
    const auto above = std::upper_bound(starts_.begin() + 1, starts_.end(), time);
    if (above == starts_.end())
        return get_count() - 1;
    // With starts 0, 2 and 5, time 2 finds the 5 at position 2 and yields frame 1: a frame begins
    // exactly at its start.
    return static_cast<int>(above - starts_.begin()) - 1;
}

void SequenceClock::step(int loop_type, double total, double delay, double dt)
{
    const double period = total + delay;
    if (loop_type != loop_none && !(period > 0)) {
        // fmod by 0 would make the time no number.
        time = 0;
        return;
    }
    switch (loop_type) {
    case loop_forward:
        time = std::fmod(static_cast<float>(time + dt), static_cast<float>(period));
        break;
    case loop_backward: {
        const double t = time - dt;
        time = t;
        // With total 4 and delay 1, a time of -1.5 wraps to -1.5 + 5 = 3.5.
        if (t < -delay)
            time = static_cast<double>(std::fmod(static_cast<float>(t), static_cast<float>(period))) + total + delay;
        break;
    }
    case loop_pingpong:
        time += direction * dt;
        // Each turn folds the time back into the period; a few always do.
        for (int turns = 0; turns < 8 && (time < -delay / 2 || time > total + delay / 2); ++turns) {
            time = std::fmod(static_cast<float>(time), static_cast<float>(2 * period));
            if (time < -delay / 2)
                time = -delay - time;
            // Mirrors about the end: with total 4 and delay 2, 5.5 becomes 4.5.
            if (time > total + delay / 2)
                time = 2 * total + delay - time;
            direction = -direction;
        }
        break;
    default:
        time += dt;
        break;
    }
}

} // namespace norv::lib3d::material
