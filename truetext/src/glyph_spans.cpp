/*
 * Turns a layout into coverage spans. render_layout walks the glyph places, gets each glyph's
 * spans from a cache that lives for one pass, and sends them, moved to their place, to the sink.
 * On a miss the glyph is copied into an OwnedGlyph, stroked if a stroker is given, and rasterized
 * through collect_spans. The copy is needed because the glyph looked up belongs to FreeType's
 * cache and must not be altered.
 */
#include "glyph_spans.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <unordered_map>
#include <vector>


#include "ftutils.h"
#include "numbers.h"
#include "truetext/error.h"

namespace TrueText {

namespace {

// A glyph's spans with FreeType's rows (y up) and x from its origin.
using GlyphSpans = std::vector<Span>;

// Reaches the callback through FreeType's user pointer. Once failure is set, later spans are
// ignored and render_outline rethrows it.
struct Collector {
    GlyphSpans* spans;
    std::exception_ptr failure;
};

// FreeType's gray-spans callback: it must not throw through FreeType.
void collect_spans(int y, int count, const FT_Span* spans, void* user)
{
    auto& collector = *static_cast<Collector*>(user);
    if (collector.failure)
        return;
    try {
        for (int i = 0; i < count; ++i)
            collector.spans->push_back({spans[i].x, y, spans[i].len, spans[i].coverage});
    } catch (...) {
        collector.failure = std::current_exception();
    }
}

void render_outline(FT_Glyph glyph, GlyphSpans& spans, std::u16string_view path, int line)
{
    Collector collector{&spans, nullptr};
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = collect_spans;
    params.user = &collector;
    // The cast holds because OwnedGlyph refuses glyphs that are not outlines.
    FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    const FT_Error error = FT_Outline_Render(ftcache::globals().library, &outline, &params);
    if (collector.failure)
        std::rethrow_exception(collector.failure);
    ftcache::check(error, path, line);
}

// Renders each distinct glyph once per pass: spans at whole-pixel pen
// places differ only by their translation.
class GlyphSpanCache {
public:
    // The stroker and path are kept by pointer and view, so both must outlive the cache.
    GlyphSpanCache(const Font& font, const Stroker* stroker, std::u16string_view path, int line)
        : scaler_(ftcache::scaler(font.get_face_id(), font.get_size())), stroker_(stroker), path_(path), line_(line)
    {
    }

    const GlyphSpans& get(FT_UInt index)
    {
        auto found = cache_.find(index);
        if (found != cache_.end())
            return found->second;
        GlyphSpans spans;
        const OwnedGlyph glyph(ftcache::lookup_glyph(scaler_, index, path_, line_), stroker_, path_, line_);
        render_outline(glyph.get(), spans, path_, line_);
        // Inserted only after rendering succeeds, so a failure leaves no partial glyph behind.
        // References into an unordered_map survive later insertions.
        return cache_.emplace(index, std::move(spans)).first->second;
    }

private:
    FTC_ScalerRec scaler_;
    const Stroker* stroker_;
    std::u16string_view path_;
    int line_;
    std::unordered_map<FT_UInt, GlyphSpans> cache_;
};

int clamp_int(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

void SpanBox::add(const Span& span)
{
    // The box's maximum is inclusive: x 5 with length 3 ends at 7.
    const int last = saturating_add(span.x, span.length - 1LL);
    // The first span sets the box outright; merging it with a zeroed box would wrongly take in (0,
    // 0).
    if (!any_) {
        box_ = {span.x, span.y, last, span.y};
        any_ = true;
        return;
    }
    box_.min_x = std::min(box_.min_x, span.x);
    box_.min_y = std::min(box_.min_y, span.y);
    box_.max_x = std::max(box_.max_x, last);
    box_.max_y = std::max(box_.max_y, span.y);
}

Stroker::Stroker(float width)
{
    ftcache::check(FT_Stroker_New(ftcache::globals().library, &stroker_), ftutils::outline_drawer_path, 103);
    // FreeType takes a radius here, so the stroke reaches the full width on each side of the
    // contour. With round joins the miter limit, the last argument, has no effect.
    FT_Stroker_Set(stroker_, to_26_6(width), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0x10000);
}

Stroker::~Stroker()
{
    FT_Stroker_Done(stroker_);
}

OwnedGlyph::OwnedGlyph(FT_Glyph cached, const Stroker* stroker, std::u16string_view path, int line)
{
    if (cached->format != FT_GLYPH_FORMAT_OUTLINE)
        throw Error(u"Invalid font format - couldn't locate outline for glyph");
    ftcache::check(FT_Glyph_Copy(cached, &glyph_), path, line);
    // Stroking replaces the copy (destroy flag 1) and keeps it on failure.
    if (stroker != nullptr)
        ftcache::check(FT_Glyph_Stroke(&glyph_, stroker->get(), 1), path, line);
}

OwnedGlyph::~OwnedGlyph()
{
    FT_Done_Glyph(glyph_);
}

void render_layout(const Layout& layout, const Font& font, const Stroker* stroker, std::u16string_view path,
                   int line, SpanSink& sink)
{
    // A size FreeType refuses throws here, even for a layout without glyphs.
    font.impl().apply_size();
    GlyphSpanCache glyphs(font, stroker, path, line);
    for_each_glyph_place(layout, [&](const GlyphPlace& place) {
        const FT_UInt index = ftcache::glyph_index(font.get_face_id(), layout.text[place.index]);
        // FreeType's rows grow upward and the image's downward, so y is subtracted: baseline 20
        // and span row 3 give row 17. Positions out of int range are clamped, not wrapped.
        for (const Span& span : glyphs.get(index))
            sink.add({clamp_int(place.x + span.x), clamp_int(place.baseline - span.y), span.length, span.coverage});
    });
}

} // namespace TrueText
