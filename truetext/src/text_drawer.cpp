/*
 * Renders a layout's glyphs without a stroker, in the font's colour; bounds and spans share the
 * same render_layout call, so the measured box agrees with the drawn spans.
 */
#include "ftutils.h"
#include "glyph_spans.h"
#include "truetext/drawer.h"

namespace TrueText {

Bounds TextDrawer::bounds(const Layout& layout) const
{
    SpanBox box;
    render_layout(layout, font_, nullptr, ftutils::text_drawer_path, 72, box);
    return box.get();
}

std::shared_ptr<SpanSet> TextDrawer::spans(const Layout& layout) const
{
    auto set = std::make_shared<SpanSet>();
    SpanVector sink(set->spans);
    render_layout(layout, font_, nullptr, ftutils::text_drawer_path, 72, sink);
    set->color = font_.get_color();
    set->blend_mode = blend_mode_;
    return set;
}

} // namespace TrueText
