/*
 * Lays out text in a proportional font as textured rectangles, two triangles per character.
 * on_change_text() computes positions and texture coordinates from the layout parameters and
 * uploads them to every device; render() repeats this when a buffer has lost its contents, then
 * adds one item for the whole text. The character count kept by the layout sets the size of that
 * item.
 */
#include "norv/lib3d/node/proportional_text_impl.h"

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

ProportionalTextImpl::ProportionalTextImpl(const font::Proportional& font) : font_(font.copy())
{
    hard::Manager::add_dependent(this);
}

ProportionalTextImpl::~ProportionalTextImpl()
{
    hard::Manager::remove_dependent(this);
}

void ProportionalTextImpl::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, hardware->create_vertex_buffer(false));
}

// Only the font and the transparency are carried over; layout parameters and device buffers are
// not.
std::unique_ptr<TextImpl> ProportionalTextImpl::clone() const
{
    auto copy = std::make_unique<ProportionalTextImpl>(*font_);
    copy->set_transparency(get_transparency());
    return copy;
}

double ProportionalTextImpl::scale() const
{
    if (!params().normalize)
        return 1;
    // With size 32, height 256 and width 512 this is 1 / (32 / 256 * 512) = 1 / 64.
    return 1 / (font_->get_size() / font_->get_height() * font_->get_width());
}

float ProportionalTextImpl::width(const WString& text)
{
    const double s = scale();
    double total = 0;
    for (const char16_t c : text)
        total += s * font_->get_symbol(c).base_width;
    return static_cast<float>(total);
}

float ProportionalTextImpl::height()
{
    // Text without a line break, even an empty one, counts as one line.
    int lines = 1;
    for (const char16_t c : params().text)
        lines += c == u'\n';
    return static_cast<float>(font_->get_height()) * static_cast<float>(lines);
}

void ProportionalTextImpl::on_change_text()
{
    const TextLayoutParams& p = params();
    const double s = scale();
    const double total = width(p.text);
    const double base = p.normalize ? font_->get_base() / font_->get_size() : font_->get_base();
    // The total is subtracted again for each character below. With a total of 10 the text starts
    // at 0 for LEFT, at -5 for CENTER and at -10 otherwise, where it ends at the anchor.
    double pen = p.alignment == TextLayoutParams::LEFT ? total : p.alignment == TextLayoutParams::CENTER ? total / 2 : 0;
    // Top-aligned text hangs below its anchor, as in the other kinds.
    double offset = 0;
    if (p.vertical_alignment == TextLayoutParams::MIDDLE)
        offset = -height() / 2;
    else if (p.vertical_alignment == TextLayoutParams::TOP)
        offset = -height();
    // All rectangles share this lower edge; only the upper one follows the height of the symbol.
    const double y0 = offset * s - (base + 1);
    const double W = font_->get_width();
    const double H = font_->get_height();

    // Each character takes 6 corners with 3 position and 2 texture values, hence 18 and 12.
    const auto count = static_cast<std::size_t>(p.text.size());
    SimpleArray<float> positions(count * 18);
    SimpleArray<float> coordinates(count * 12);
    float* position = positions.data();
    float* coordinate = coordinates.data();
    for (const char16_t c : p.text) {
        const font::Symbol& symbol = font_->get_symbol(c);
        const double left = s * symbol.base_skip + pen - total;
        const double right = left + s * symbol.width;
        const double top = y0 + s * symbol.height;
        // Coordinates run from the centre of the first texel to the centre of the last, so
        // filtering does not pull in neighbouring symbols. At x 10 with width 8 and W 256 they go
        // from 10.5 / 256 to 17.5 / 256.
        const double u0 = (symbol.x + 0.5) / W;
        const double u1 = u0 + (symbol.width - 1) / W;
        // Symbol rows count downwards while v grows upwards, hence the subtraction from 1.
        const double v_top = 1 - (symbol.y + 0.5) / H;
        const double v_bottom = v_top - (symbol.height - 1) / H;
        const double corners[6][4] = {{left, y0, u0, v_bottom},   {left, top, u0, v_top}, {right, y0, u1, v_bottom},
                                      {right, y0, u1, v_bottom}, {left, top, u0, v_top}, {right, top, u1, v_top}};
        for (const auto& corner : corners) {
            *position++ = static_cast<float>(corner[0]);
            *position++ = static_cast<float>(corner[1]);
            *position++ = 0;
            *coordinate++ = static_cast<float>(corner[2]);
            *coordinate++ = static_cast<float>(corner[3]);
        }
        // The pen moves by the advance base_width, not by the drawn width, just as width() adds it
        // up.
        pen += s * symbol.base_width;
    }
    character_count_ = static_cast<int>(count);
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions, SimpleArray<float>(), SimpleArray<float>(), coordinates))
            throw Gluck("norv::lib3d::node::ProportionalTextImpl::on_change_text", "it->second->update() failed");
    }
}

void ProportionalTextImpl::render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context)
{
    hard::VertexBuffer* buffer = find_data(hardware);
    // Must come before the counts are read below, since the layout sets character_count_.
    if (!buffer->is_operational())
        on_change_text();
    RenderItem item;
    // The material goes first, so the world matrix and transparency set afterwards have the last
    // word.
    data.material.fill_render_item(hardware, item);
    item.world = data.world;
    item.transparency = get_transparency();
    item.vertex_buffer = buffer;
    item.primitive_count = 2 * character_count_;
    item.vertex_count = 6 * character_count_;
    context.add_item(item);
}

} // namespace norv::lib3d::node
