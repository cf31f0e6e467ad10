/*
 * Walks an envelope's points one tick at a time and interpolates between them. bind() picks the
 * envelope and rewinds, advance() moves the tick and the pair of points around it, and value()
 * reads the height between that pair. Sustain and loop hold until release() is called on an
 * envelope with sustain.
 */
#include <algorithm>

#include "norv/noise/xm/channel.h"

namespace norv::noise::xm {

void EnvelopeState::bind(const Envelope& definition)
{
    // advance() and value() work on a pair of points, so fewer than two count as no envelope. Only
    // a pointer is kept: the definition must outlive its use here.
    envelope = definition.points.size() >= 2 ? &definition : nullptr;
    released = false;
    sustain_released = false;
    restart();
}

void EnvelopeState::restart()
{
    // The first advance() then lands on tick 0.
    tick = -1;
    next = 1;
    current = 0;
    released = false;
    sustain_released = false;
}

void EnvelopeState::release()
{
    released = true;
    if (envelope && envelope->sustain_enabled)
        sustain_released = true;
}

void EnvelopeState::advance()
{
    if (!envelope)
        return;
    const auto& points = envelope->points;
    const int last = static_cast<int>(points.size()) - 1;
    auto x = [&](int point) { return points[static_cast<std::size_t>(point)].x; };
    ++tick;
    if (!sustain_released && envelope->sustain_enabled)
        tick = std::min(tick, x(envelope->sustain_point));
    // Each pass moves on by a point or goes back to the loop start, which lies
    // before the loop end: points whose x do not grow cannot keep it going.
    for (int passes = 0; next <= last && tick >= x(next) && passes <= last + 1; ++passes) {
        ++current;
        ++next;
        // With points at 0, 10 and 20 and a loop from point 1 to point 2, reaching tick 20 goes
        // back to tick 10.
        if (!sustain_released && envelope->loop_enabled && next > envelope->loop_end_point) {
            current = envelope->loop_start_point;
            next = current + 1;
            tick = x(current);
        }
    }
    // Past the last point the value stays the last point's.
    if (next > last) {
        next = last;
        current = last - 1;
        tick = x(last);
    }
}

int EnvelopeState::value() const
{
    if (!envelope)
        return 64;
    const auto& points = envelope->points;
    const EnvelopePoint from = points[static_cast<std::size_t>(current)];
    const EnvelopePoint to = points[static_cast<std::size_t>(next)];
    if (to.x <= from.x)
        return to.x == from.x && tick >= to.x ? to.y : from.y;
    const int t = std::clamp(tick, from.x, to.x);
    // From (10, 64) to (20, 32) at tick 15: 64 + 5 * -32 / 10 = 48.
    return from.y + (t - from.x) * (to.y - from.y) / (to.x - from.x);
}

void EnvelopeState::set_position(int position)
{
    if (!envelope)
        return;
    const auto& points = envelope->points;
    if (position < points.front().x || position > points.back().x)
        return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].x > position) {
            next = static_cast<int>(i);
            current = next - 1;
            return;
        }
    }
}

} // namespace norv::noise::xm
