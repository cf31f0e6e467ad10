/*
 * Lays out a text, draws it into a texture for each device and hands the renderer a quad that
 * shows it. A change of text only marks things stale; the layout is redone when the metrics are
 * next needed, and a device's texture and quad when it next renders. The laid-out block and the
 * projection are shared by the devices, while the texture, vertex buffer and stale flag belong to
 * one device. Rendering therefore runs from the stale checks through build, which asks for the
 * metrics first, to a render item pointing at the device's data.
 */
#include "norv/lib3d/node/truetype_text_impl.h"

#include <algorithm>
#include <cstring>

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "norv/lib3d/render_context.h"
#include "text_library_errors.h"
#include "truetext/break_policy.h"

namespace norv::lib3d::node {

namespace {

constexpr const char* build_where = "norv::lib3d::node::TrueTypeTextImpl::build";

// Under a perspective camera 72 pixels make a unit.
constexpr float perspective_pixels_per_unit = 72;

// At most 2^30, the largest size a texture takes.
int next_power_of_two(int n)
{
    // 300 gives 512, 256 stays 256, and zero or less gives 1. The second test stops the doubling
    // before it overflows an int.
    int side = 1;
    while (side < n && side < 1 << 30)
        side *= 2;
    return side;
}

} // namespace

// The text keeps its own copy of the font. block_ is initialised from font_, so font_ has to be
// declared before it.
TrueTypeTextImpl::TrueTypeTextImpl(const font::TrueType& font) : font_(font.copy()), block_(font_->get_font())
{
    hard::Manager::add_dependent(this);
}

TrueTypeTextImpl::~TrueTypeTextImpl()
{
    // Undoes the registration made in the constructor, so the manager is not left with a pointer
    // to a destroyed text.
    hard::Manager::remove_dependent(this);
}

void TrueTypeTextImpl::add_hardware(hard::Hardware* hardware)
{
    // Only the vertex buffer is made here; the texture waits for build, because its size depends
    // on the text.
    auto data = std::make_unique<TrueTypeTextData>();
    data->vertex_buffer = hardware->create_vertex_buffer(false);
    add_data(hardware, std::move(data));
}

std::unique_ptr<TextImpl> TrueTypeTextImpl::clone() const
{
    // The copy starts without the laid-out block and the device data, which it has to make for
    // itself.
    auto copy = std::make_unique<TrueTypeTextImpl>(*font_);
    copy->set_transparency(get_transparency());
    copy->vertical_alignment_ = vertical_alignment_;
    return copy;
}

// Does no layout itself, so several changes before the next use cost one rebuild.
void TrueTypeTextImpl::on_change_text()
{
    block_stale_ = true;
    for (const Pair& pair : get_pairs())
        pair.data->stale = true;
}

void TrueTypeTextImpl::rebuild_block()
{
    const TextLayoutParams& p = params();
    call_text_library("norv::lib3d::node::TrueTypeTextImpl::rebuild_block", [&] {
        // Everything is set on a local block that replaces block_ only at the end. An exception on
        // the way leaves the previous block in place and, as it passes on, block_stale_ still set,
        // so the next use tries again.
        TrueText::TextBlock block(font_->get_font());
        if (p.layout_rules == TextLayoutParams::JAPANESE_RULES)
            block.set_break_policy(TrueText::JapaneseBreakPolicy::instance());
        block.set_alignment(p.alignment);
        set_vertical_alignment(p.vertical_alignment);
        block.set_text(std::u16string(p.text.data(), p.text.data() + p.text.size()));
        // A width of 0 means no limit is passed on.
        if (p.max_width != 0)
            block.set_max_width(p.max_width);
        block_ = block;
    });
    block_stale_ = false;
}

const TrueText::TextMetrics& TrueTypeTextImpl::get_metrics()
{
    if (block_stale_)
        rebuild_block();
    // The spelled-out return type keeps this a reference into block_; without it the lambda would
    // return a copy. The reference is good only until the block is next rebuilt.
    return call_text_library("norv::lib3d::node::TrueTypeTextImpl::get_metrics",
                             [&]() -> const TrueText::TextMetrics& { return block_.get_metrics(); });
}

// The argument is not used: the answer is for the text in the current layout parameters.
float TrueTypeTextImpl::width(const WString&)
{
    return static_cast<float>(get_metrics().width);
}

float TrueTypeTextImpl::height()
{
    return static_cast<float>(get_metrics().height);
}

void TrueTypeTextImpl::build(hard::Hardware* hardware, TrueTypeTextData& data, Projection projection)
{
    // Has to come first: it rebuilds a stale block, and that also updates the vertical alignment
    // used below.
    const TrueText::TextMetrics metrics = get_metrics();
    const int w = metrics.width;
    // Extra rows for a first baseline that lies higher than the font size. With size 20, baseline
    // 16 and height 24, c is 4, h is 28 and the texture is 32 high.
    const int c = std::max(0, static_cast<int>(font_->get_font().get_size() - static_cast<float>(metrics.first_baseline)));
    const int h = metrics.height + c;
    const int texture_width = next_power_of_two(w);
    const int texture_height = next_power_of_two(h);
    // Refused before anything is made on the device.
    const int largest = hardware->get_max_texture_size();
    if (largest > 0 && (texture_width > largest || texture_height > largest))
        throw Gluck(build_where,
                    String::format("Text of %d x %d pixels exceeds the largest texture side (%d)", w, h, largest));

    // A text that changes every frame (a counter) keeps its texture while
    // the size stays: a texture made anew each time costs the device more
    // than the glyphs.
    std::unique_ptr<hard::Texture> texture = std::move(data.texture);
    if (texture == nullptr || !texture->is_loaded() || texture->get_width() != static_cast<float>(texture_width) ||
        texture->get_height() != static_cast<float>(texture_height))
        texture = hardware->create_texture(texture_width, texture_height);
    int pitch = 0;
    std::uint8_t* bits = texture->lock(0, pitch);
    if (bits == nullptr)
        throw Gluck(build_where, "Text texture could not be locked");
    // Clears the whole texture, since a reused one still holds the previous text. It goes row by
    // row because the pitch may be larger than the four bytes per pixel of a row.
    for (int row = 0; row < texture_height; ++row)
        std::memset(bits + static_cast<std::ptrdiff_t>(row) * pitch, 0, static_cast<std::size_t>(texture_width) * 4);
    try {
        call_text_library(build_where, [&] {
            block_.draw({bits, TrueText::PF_ARGB_WORD, pitch, w, h}, 0, c);
        });
    } catch (...) {
        // The lock must be given back on this path too, before the local pointer destroys the
        // texture.
        texture->unlock(0);
        throw;
    }
    texture->unlock(0);
    // Stored only once it is drawn. Until then data.texture is null, so after an exception render
    // finds no texture and builds again.
    data.texture = std::move(texture);

    const bool parallel = projection == Projection::parallel;
    // A text 144 pixels wide is 144 units wide under a parallel camera and 2 under a perspective
    // one.
    const float units = parallel ? 1 : perspective_pixels_per_unit;
    const float qw = static_cast<float>(w) / units;
    const float qh = static_cast<float>(h) / units;
    // The baseline sits on the anchor under both cameras: the bottom margin
    // is scaled as the quad is.
    float y0 = 0;
    // y0 is the bottom edge of the quad relative to the anchor. TOP hangs the quad below the
    // anchor, and a value without a case rests its bottom edge on it.
    switch (vertical_alignment_) {
    case TextLayoutParams::TOP: y0 = -qh; break;
    case TextLayoutParams::MIDDLE: y0 = -qh / 2; break;
    case TextLayoutParams::BOTTOM_BASELINE: y0 = -static_cast<float>(metrics.bottom_margin) / units; break;
    default: break;
    }
    const int alignment = params().alignment;
    // Under a perspective camera the quad runs towards negative x. Centred text 2 units wide goes
    // from x0 = 1 to x1 = -1, against -1 to 1 for the same width under a parallel camera.
    const float direction = parallel ? 1.0f : -1.0f;
    float x0 = 0;
    if (alignment == TextLayoutParams::CENTER)
        x0 = -direction * qw / 2;
    else if (alignment == TextLayoutParams::RIGHT)
        x0 = -direction * qw;
    const float x1 = x0 + direction * qw;
    const float y1 = y0 + qh;
    // The text fills only a corner of the texture, so the coordinates stop at its edge: 300 pixels
    // in a side of 512 end at about 0.586.
    const float u1 = static_cast<float>(w) / static_cast<float>(texture_width);
    const float v1 = static_cast<float>(h) / static_cast<float>(texture_height);
    // Two triangles sharing a diagonal. v is 0 at the upper edge y1, because the first row of the
    // texture is the top of the text.
    const float corners[6][4] = {{x0, y0, 0, v1}, {x0, y1, 0, 0}, {x1, y0, u1, v1},
                                 {x1, y0, u1, v1}, {x0, y1, 0, 0}, {x1, y1, u1, 0}};
    SimpleArray<float> positions(18);
    SimpleArray<float> coordinates(12);
    for (int i = 0; i < 6; ++i) {
        positions.data()[i * 3] = corners[i][0];
        positions.data()[i * 3 + 1] = corners[i][1];
        positions.data()[i * 3 + 2] = 0;
        coordinates.data()[i * 2] = corners[i][2];
        coordinates.data()[i * 2 + 1] = corners[i][3];
    }
    // The two empty arrays stand for vertex streams the quad does not use.
    if (!data.vertex_buffer->update(positions, SimpleArray<float>(), SimpleArray<float>(), coordinates))
        throw Gluck(build_where, "vb->update() failed");
    // Cleared last, so a text change stays pending if anything above throws.
    data.stale = false;
}

void TrueTypeTextImpl::render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context)
{
    // The device must have been given its data through add_hardware before it renders.
    TrueTypeTextData& device = *find_data(hardware);
    // Without a camera the text is drawn a unit per pixel, as under a
    // parallel one.
    const Camera* camera = Camera::get_current();
    const Projection projection =
        camera == nullptr || camera->is_orthographic() ? Projection::parallel : Projection::perspective;
    // Only the kind of camera matters to the quad, not which camera it is.
    if (projection != projection_) {
        // The projection is shared, so the quads of all devices are outdated, not just this one's.
        // Drawing the same text under both kinds of camera in turn rebuilds it at each switch.
        for (const Pair& pair : get_pairs())
            pair.data->stale = true;
        projection_ = projection;
    }
    // A device that stopped its mode kept neither the texture nor the quad.
    if (block_stale_ || device.stale || device.texture == nullptr || !device.texture->is_loaded() ||
        !device.vertex_buffer->is_operational())
        build(hardware, device, projection);
    RenderItem item;
    data.material.fill_render_item(hardware, item);
    // Set after the material has filled the item, so the text's own values and texture are the
    // ones that stay.
    item.world = data.world;
    item.transparency = get_transparency();
    // The item holds plain pointers; the device data keeps ownership and must outlive the item's
    // use.
    item.vertex_buffer = device.vertex_buffer.get();
    item.primitive_count = 2;
    item.vertex_count = 6;
    TextureSlot& slot = item.textures[RenderItem::emissive_slot];
    slot.texture = device.texture.get();
    // Keeps filtering at the quad's edge from picking up texels from the opposite side.
    slot.wrap = false;
    slot.has_alpha = true;
    context.add_item(item);
}

} // namespace norv::lib3d::node
