/*
 * Paints coverage spans into a pixel buffer, moved by the set's offsets, and computes the box
 * around a list of spans. An unsupported pixel format throws before any pixel is written.
 */
#include "truetext/span_set.h"

#include <algorithm>
#include <climits>

namespace TrueText {

void SpanSet::blit(const PixelBuffer& buffer) const
{
    const int step = bytes_per_pixel(buffer.format);
    for (const Span& span : spans) {
        // Every span is clipped to the buffer, whatever the offsets.
        const long long y = static_cast<long long>(span.y) + offset_y;
        if (y < 0 || y >= buffer.height)
            continue;
        const long long left = static_cast<long long>(span.x) + offset_x;
        const long long begin = std::max(left, 0LL);
        // A span at -3 with length 5 runs from 0 to 2 here and paints two pixels; one wholly
        // outside has end at or before begin and paints none.
        const long long end = std::min(left + span.length, static_cast<long long>(buffer.width));
        unsigned char* row = buffer.bytes + y * buffer.pitch;
        for (long long x = begin; x < end; ++x)
            blend_pixel(blend_mode, color, span.coverage, row + x * step, buffer.format);
    }
}

std::shared_ptr<SpanSet> SpanSet::clone() const
{
    return std::make_shared<SpanSet>(*this);
}

Bounds span_bounds(const std::vector<Span>& spans)
{
    if (spans.empty())
        return {};
    Bounds bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Span& span : spans) {
        bounds.min_x = std::min(bounds.min_x, span.x);
        bounds.min_y = std::min(bounds.min_y, span.y);
        // The maximum is inclusive: x 4 with length 3 ends at 6.
        bounds.max_x = std::max(bounds.max_x, span.x + span.length - 1);
        bounds.max_y = std::max(bounds.max_y, span.y);
    }
    return bounds;
}

} // namespace TrueText
