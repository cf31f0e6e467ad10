/*
 * Lays out and draws a text as a stack of layers chosen from the font's settings. The setters drop
 * the cached layout, and the next metrics query, layout query or draw rebuilds it through update.
 * The layers are measured and drawn from that same layout, with the origin keeping their joint box
 * at non-negative coordinates.
 */
#include "truetext/text_block.h"

#include <algorithm>
#include <climits>

#include "numbers.h"
#include "truetext/layouter.h"

namespace TrueText {

TextBlockImpl::TextBlockImpl(const Font& font) : font_(font), policy_(&DefaultBreakPolicy::instance())
{
    auto text = std::make_shared<TextDrawer>(font);
    // Without a font the layout refuses at the first use.
    if (!font) {
        layers_ = {text};
    } else if (font.outline().enabled) {
        // The outline is drawn first and replaces pixels, so the text must blend over it.
        text->set_blend_mode(BLEND_ALPHA_OVER);
        layers_ = {std::make_shared<OutlineDrawer>(font), text};
    } else if (font.shadow().enabled) {
        layers_ = {std::make_shared<ShadowDrawer>(text, font.shadow()), text};
    } else {
        layers_ = {text};
    }
}

void TextBlockImpl::set_text(const std::u16string& text)
{
    text_ = text;
    layout_.reset();
}

void TextBlockImpl::set_max_width(int width)
{
    max_width_ = width;
    layout_.reset();
}

void TextBlockImpl::set_alignment(int alignment)
{
    alignment_ = alignment;
    layout_.reset();
}

void TextBlockImpl::set_break_policy(const BreakPolicy& policy)
{
    // Kept as a pointer, so the policy must outlive its use here.
    policy_ = &policy;
    layout_.reset();
}

const TextMetrics& TextBlockImpl::get_metrics()
{
    if (!layout_)
        update();
    return metrics_;
}

const Layout& TextBlockImpl::get_layout()
{
    if (!layout_)
        update();
    return *layout_;
}

void TextBlockImpl::update()
{
    std::shared_ptr<Layout> layout = Layouter(*policy_, font_).layout(text_, max_width_, alignment_);
    Bounds box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const std::shared_ptr<Drawer>& layer : layers_) {
        const Bounds bounds = layer->bounds(*layout);
        box = {std::min(box.min_x, bounds.min_x), std::min(box.min_y, bounds.min_y), std::max(box.max_x, bounds.max_x),
               std::max(box.max_y, bounds.max_y)};
    }
    const double size = font_.get_size();
    TextMetrics metrics;
    // The box maximum is inclusive, so one of the 2 makes it a pixel count and the other is spare:
    // -2 to 7 covers 10 pixels and gives width 11, with origin_x 2.
    metrics.width = saturating_add(static_cast<long long>(box.max_x) - box.min_x, 2);
    metrics.height = saturating_add(static_cast<long long>(box.max_y) - box.min_y, 2);
    metrics.origin_x = saturating_add(-static_cast<long long>(box.min_x), 0);
    metrics.origin_y = saturating_add(-static_cast<long long>(box.min_y), 0);
    metrics.first_baseline = truncate_to_int(size + metrics.origin_y);
    // With height 50, origin_y -5, size 20 and two lines this is 50 + 5 - 40 = 15.
    metrics.bottom_margin = saturating_add(static_cast<long long>(metrics.height) - metrics.origin_y,
                                           -static_cast<long long>(truncate_to_int(size * layout->line_count())));
    metrics_ = metrics;
    // Set last, so if a step above throws, layout_ stays empty and the next use tries again.
    layout_ = std::move(layout);
}

void TextBlockImpl::draw(const PixelBuffer& buffer, int x, int y)
{
    if (!layout_)
        update();
    for (const std::shared_ptr<Drawer>& layer : layers_) {
        std::shared_ptr<SpanSet> set = layer->spans(*layout_);
        // Adds to the layer's own offset, which a shadow has already set.
        set->offset_x = saturating_add(static_cast<long long>(set->offset_x) + metrics_.origin_x, x);
        set->offset_y = saturating_add(static_cast<long long>(set->offset_y) + metrics_.origin_y, y);
        set->blit(buffer);
    }
}

} // namespace TrueText
