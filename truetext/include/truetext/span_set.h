#pragma once
// Anti-aliased coverage spans of one drawing layer and their blit.

#include <memory>
#include <vector>

#include "truetext/color.h"
#include "truetext/pixels.h"

namespace TrueText {

struct Span {
    int x = 0;
    int y = 0; // rows grow downwards
    int length = 0;
    int coverage = 0;
};

struct Bounds {
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;

    bool operator==(const Bounds&) const = default;
};

class SpanSet {
public:
    virtual ~SpanSet() = default;

    // Blends every span, offset, into the buffer; spans are clipped to it.
    // Throws TrueText::Error for an unsupported pixel format.
    virtual void blit(const PixelBuffer& buffer) const;
    virtual std::shared_ptr<SpanSet> clone() const;

    int blend_mode = BLEND_REPLACE;
    Color color{255, 255, 255, 255};
    int offset_x = 0;
    int offset_y = 0;
    std::vector<Span> spans;
};

// Min x, min y, last covered x, max y over the spans; all 0 for none.
Bounds span_bounds(const std::vector<Span>& spans);

} // namespace TrueText
