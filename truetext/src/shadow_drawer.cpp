/*
 * Makes a shadow from another drawer's result by giving its spans a new colour, blend mode and
 * offset. bounds moves the inner box by the same offset, so 2 to 10 with offset 3 becomes 5 to 13.
 */
#include "numbers.h"
#include "truetext/drawer.h"

namespace TrueText {

ShadowDrawer::ShadowDrawer(std::shared_ptr<const Drawer> inner, const ShadowSettings& shadow)
    : Drawer(BLEND_MAX), inner_(std::move(inner)), offset_x_(shadow.offset_x), offset_y_(shadow.offset_y),
      color_(shadow.color)
{
}

Bounds ShadowDrawer::bounds(const Layout& layout) const
{
    const Bounds inner = inner_->bounds(layout);
    return {saturating_add(inner.min_x, offset_x_), saturating_add(inner.min_y, offset_y_),
            saturating_add(inner.max_x, offset_x_), saturating_add(inner.max_y, offset_y_)};
}

std::shared_ptr<SpanSet> ShadowDrawer::spans(const Layout& layout) const
{
    // The set is changed in place, so the inner drawer must hand out a fresh one per call.
    std::shared_ptr<SpanSet> set = inner_->spans(layout);
    set->color = color_;
    set->blend_mode = blend_mode_;
    set->offset_x = offset_x_;
    set->offset_y = offset_y_;
    return set;
}

} // namespace TrueText
