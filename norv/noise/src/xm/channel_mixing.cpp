// Span mixing: each span runs up to the next loop boundary, so the inner loop
// tests no boundary; the boundary is handled between spans.

#include <algorithm>

#include "norv/noise/xm/channel.h"

namespace norv::noise::xm {

namespace {

// Adds n frames with linear interpolation between neighbouring samples. The
// position is walked as a whole sample index and a 10-bit fraction.
void mix_span(const std::int16_t* data, std::int64_t& position, int step, int left_gain, int right_gain,
              std::int32_t* sums, int n)
{
    std::int64_t index = position >> 10;
    int fraction = static_cast<int>(position & 1023);
    const int whole_step = step >> 10;
    const int fraction_step = step & 1023;
    for (int i = 0; i < n; ++i) {
        const int a = data[index];
        const int s = a + ((data[index + 1] - a) * fraction >> 10);
        sums[2 * i] += s * left_gain >> 10;
        sums[2 * i + 1] += s * right_gain >> 10;
        fraction += fraction_step;
        index += whole_step + (fraction >> 10);
        fraction &= 1023;
    }
    position += std::int64_t(step) * n;
}

} // namespace

void Channel::mix(std::int32_t* sums, int frames)
{
    if ((left_gain == 0 && right_gain == 0) || !data || end == 0 || step == 0)
        return;
    // Every boundary puts the position back inside [loop start, end), so the
    // span after a forward boundary holds a frame at least, and a backward
    // boundary is followed by a forward span.
    while (frames > 0 && end != 0) {
        std::int64_t span = 0;
        if (step > 0) {
            if (position >= end) {
                if (type & sample_type::forward_loop) {
                    position = loop_start + (position & 1023);
                } else if (type & sample_type::ping_pong_loop) {
                    position -= step;
                    step = -step;
                } else {
                    end = 0;
                    return;
                }
                position = std::clamp(position, loop_start, end - 1);
                continue;
            }
            span = (end - position + step - 1) / step;
        } else {
            position = std::min(position, end - 1);
            if (position <= loop_start) {
                position -= step;
                step = -step;
                position = std::clamp(position, loop_start, end - 1);
                continue;
            }
            span = (position - loop_start - step - 1) / -step;
        }
        const int n = static_cast<int>(std::min<std::int64_t>(span, frames));
        mix_span(data, position, step, left_gain, right_gain, sums, n);
        sums += 2 * n;
        frames -= n;
    }
}

} // namespace norv::noise::xm
