/*
 * Renders the glyphs of a layout through a stroker of the font's outline width, in the outline
 * colour. bounds and spans make the same render_layout call with different sinks, so the box
 * agrees with the spans that get drawn.
 */
#include "ftutils.h"
#include "glyph_spans.h"
#include "truetext/drawer.h"

namespace TrueText {

OutlineDrawer::OutlineDrawer(const Font& font)
    : Drawer(BLEND_REPLACE), font_(font), width_(font.outline().width), color_(font.outline().color)
{
}

Bounds OutlineDrawer::bounds(const Layout& layout) const
{
    const Stroker stroker(width_);
    SpanBox box;
    render_layout(layout, font_, &stroker, ftutils::outline_drawer_path, 103, box);
    return box.get();
}

std::shared_ptr<SpanSet> OutlineDrawer::spans(const Layout& layout) const
{
    const Stroker stroker(width_);
    auto set = std::make_shared<SpanSet>();
    SpanVector sink(set->spans);
    render_layout(layout, font_, &stroker, ftutils::outline_drawer_path, 103, sink);
    set->color = color_;
    set->blend_mode = blend_mode_;
    return set;
}

} // namespace TrueText
