#include "norv/lib3d/node/symbol_atlas_text_impl.h"

#include <algorithm>
#include <string_view>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

namespace {

constexpr const char* fill_where = "norv::lib3d::node::SymbolAtlasTextImpl::fill";

// Room for a page's quads, kept between fills: the text of an atlas changes
// every frame.
void make_room(std::size_t quads, SimpleArray<float>& positions, SimpleArray<float>& coordinates)
{
    const std::size_t vertices = 6 * quads;
    if (positions.count() != 3 * vertices) {
        positions = SimpleArray<float>(3 * vertices);
        coordinates = SimpleArray<float>(2 * vertices);
    }
}

// Four lanes, worked on in one instruction: each float lane rounds as the
// same operation on one float would.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int __attribute__((vector_size(16)));
// The same, stored at any float's address. A store of floats, unlike a
// memcpy, cannot alias the text's members, which then stay in registers
// through the walk.
using UnalignedLanes = float __attribute__((vector_size(16), aligned(alignof(float))));

bool power_of_two(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// A page's size as {1, 1, width, height}: positions keep their pixels,
// texture coordinates are pixels over the page's sides. Pages are made with
// sides of powers of two, by which a product with the inverse rounds
// exactly as the quotient and takes a fraction of its time.
struct PageSize {
    PageSize(int width, int height)
        : sides{1, 1, static_cast<float>(width), static_cast<float>(height)},
          inverse(1.0f / sides),
          inverse_exact(power_of_two(width) && power_of_two(height))
    {
    }

    Lanes scaled(Lanes pixels) const { return inverse_exact ? pixels * inverse : pixels / sides; }

    Lanes sides;
    Lanes inverse;
    bool inverse_exact;
};

// Two triangles a quad at depth 0, showing the quad's rectangle of the page
// (rows downwards), as hard::QuadBuilder lays them; p and t move past them.
void write_quad(const TrueText::AtlasQuad& quad, Lanes shift, const PageSize& page, float*& p, float*& t)
{
    const int pw = quad.source_right - quad.source_left + 1;
    const int ph = quad.source_bottom - quad.source_top + 1;
    // The first corner {x0, y0, left, bottom} and the quad's extent to the
    // other, {x1, y1, right, top}, in one go: each lane holds what
    // x0 = x + dx, x1 = x0 + pw, left = source_left / width,
    // right = left + pw / width, top = bottom - ph / height compute alone.
    const Lanes first = page.scaled(__builtin_convertvector(
                            IntLanes{quad.x, quad.y, quad.source_left, quad.source_top + ph}, Lanes)) +
                        shift;
    const Lanes extent = page.scaled(__builtin_convertvector(IntLanes{pw, ph, pw, ph}, Lanes));
    const Lanes second = first + extent * Lanes{1, 1, 1, -1};
    const Lanes xy = __builtin_shufflevector(first, second, 0, 1, 4, 5);
    const Lanes uv = __builtin_shufflevector(first, second, 2, 3, 6, 7);
    const Lanes zero{};
    // Stored four floats at a time, straight into the arrays: copying out of
    // a staging array stalls on the stores that just filled it.
    const auto store = [](float* to, Lanes four) { *reinterpret_cast<UnalignedLanes*>(to) = four; };
    // Vertices (x0, y0), (x0, y1), (x1, y0), (x1, y0), (x0, y1), (x1, y1),
    // from xy = {x0, y0, x1, y1}, uv = {left, bottom, right, top}. The last
    // four floats overlap the fourth four by two of the same values, rather
    // than two floats stored alone.
    store(p, __builtin_shufflevector(xy, zero, 0, 1, 4, 0));
    store(p + 4, __builtin_shufflevector(xy, zero, 3, 4, 2, 1));
    store(p + 8, __builtin_shufflevector(xy, zero, 4, 2, 1, 4));
    store(p + 12, __builtin_shufflevector(xy, zero, 0, 3, 4, 2));
    store(p + 14, __builtin_shufflevector(xy, zero, 4, 2, 3, 4));
    p += 18;
    store(t, __builtin_shufflevector(uv, uv, 0, 1, 0, 3));
    store(t + 4, __builtin_shufflevector(uv, uv, 2, 1, 2, 1));
    store(t + 8, __builtin_shufflevector(uv, uv, 0, 3, 2, 3));
    t += 12;
}

// Moves a world matrix by (x, y, z) in the node's own space: world x
// translation, whose product changes the last column alone. In place, in
// the render item that keeps it.
void translate(math::Matrix4<float>& world, float x, float y, float z)
{
    for (int row = 0; row < 4; ++row)
        world(row, 3) += world(row, 0) * x + world(row, 1) * y + world(row, 2) * z;
}

} // namespace

SymbolAtlasTextImpl::SymbolAtlasTextImpl(const text::SymbolAtlas& atlas)
    : atlas_(atlas), has_outline_(atlas_.has_outline())
{
    // An atlas's pages are made once, so the text takes their records once
    // rather than at every change.
    text_.share_atlas(atlas_.get_glyph_table());
    if (has_outline_)
        text_.share_outline_atlas(atlas_.get_outline_table());
    text_.set_y_up(true);
    hard::Manager::add_dependent(this);
}

SymbolAtlasTextImpl::~SymbolAtlasTextImpl()
{
    hard::Manager::remove_dependent(this);
}

void SymbolAtlasTextImpl::add_hardware(hard::Hardware* hardware)
{
    auto buffers = std::make_unique<SymbolAtlasVertexBuffers>();
    buffers->glyphs = hardware->create_vertex_buffer(true);
    buffers->outline = hardware->create_vertex_buffer(true);
    add_data(hardware, std::move(buffers));
}

std::unique_ptr<TextImpl> SymbolAtlasTextImpl::clone() const
{
    auto copy = std::make_unique<SymbolAtlasTextImpl>(atlas_);
    copy->set_transparency(get_transparency());
    return copy;
}

void SymbolAtlasTextImpl::on_change_text()
{
    built_ = false;
    ++version_;
}

void SymbolAtlasTextImpl::build()
{
    const WString& text = params().text;
    text_.set_text(std::u16string_view(text.data(), text.size()));
    built_ = true;
}

float SymbolAtlasTextImpl::width(const WString&)
{
    if (!built_)
        build();
    return static_cast<float>(text_.get_size().width);
}

float SymbolAtlasTextImpl::height()
{
    if (!built_)
        build();
    return static_cast<float>(text_.get_size().height);
}

// Flattened: the walk of the text, its quads and their vertices then compile
// into one loop.
[[gnu::flatten]] void SymbolAtlasTextImpl::fill(const text::SymbolAtlasTextures& pages,
                                                 SymbolAtlasVertexBuffers& buffers)
{
    if (!built_)
        build();
    const TrueText::AtlasCounts& layout = text_.get_counts();
    const TextLayoutParams& p = params();
    // Only these alignments measure the text's box.
    const auto box = [this] { return text_.get_size(); };
    float dx = 0;
    if (p.alignment == TextLayoutParams::CENTER)
        dx = -static_cast<float>(box().width) / 2;
    else if (p.alignment == TextLayoutParams::RIGHT)
        dx = -static_cast<float>(box().width);
    float dy = 0;
    switch (p.vertical_alignment) {
    case TextLayoutParams::TOP: dy = -static_cast<float>(box().height); break;
    case TextLayoutParams::MIDDLE: dy = -static_cast<float>(box().height) / 2; break;
    case TextLayoutParams::BOTTOM_BASELINE: dy = -static_cast<float>(layout.descent); break;
    default: break;
    }
    const Lanes shift{dx, dy, 0, 0};
    const PageSize glyph_page(pages.glyph_width, pages.glyph_height);
    const PageSize outline_page(pages.outline_width, pages.outline_height);
    make_room(layout.glyph_quads, positions_, coordinates_);
    make_room(has_outline_ ? layout.outline_quads : 0, outline_positions_, outline_coordinates_);
    float* gp = positions_.data();
    float* gt = coordinates_.data();
    float* op = outline_positions_.data();
    float* ot = outline_coordinates_.data();
    // Both pages' quads in one walk of the text.
    text_.for_each_quad([&](const TrueText::AtlasQuad& glyph, const TrueText::AtlasQuad* outline) {
        write_quad(glyph, shift, glyph_page, gp, gt);
        if (outline != nullptr && has_outline_)
            write_quad(*outline, shift, outline_page, op, ot);
    });
    const SimpleArray<float> none;
    if (has_outline_ && !buffers.outline->update(outline_positions_, none, none, outline_coordinates_))
        throw Gluck(fill_where, "outline vb->update() failed");
    if (!buffers.glyphs->update(positions_, none, none, coordinates_))
        throw Gluck(fill_where, "vb->update() failed");
    glyph_triangles_ = 2 * static_cast<int>(layout.glyph_quads);
    outline_triangles_ = 2 * static_cast<int>(layout.outline_quads);
    buffers.filled = version_;
}

void SymbolAtlasTextImpl::render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context)
{
    SymbolAtlasVertexBuffers& buffers = *find_data(hardware);
    const text::SymbolAtlasTextures& pages = atlas_.get_textures(hardware);
    if (buffers.filled != version_ || !buffers.glyphs->is_operational() ||
        (has_outline_ && !buffers.outline->is_operational()))
        fill(pages, buffers);
    // The first item is filled from the material in the context's own list
    // and the second copied from it: the text's items differ only in the
    // values set here. Copied from a blank item, which is quicker than
    // building one.
    static const RenderItem blank;
    RenderItem& first = context.add_item(blank);
    data.material.fill_render_item(hardware, first);
    first.transparency = get_transparency();
    const auto set_page = [&](RenderItem& item, bool outline, hard::VertexBuffer* buffer, int triangles, float z) {
        // Texels on pixels: the device's pixel centres lie on whole units.
        item.world = data.world;
        translate(item.world, 0.5f, 0.5f, z);
        item.vertex_buffer = buffer;
        item.primitive_count = triangles;
        item.vertex_count = 3 * triangles;
        pages.set_texture(outline, item.textures[RenderItem::emissive_slot]);
    };
    if (!has_outline_) {
        set_page(first, false, buffers.glyphs.get(), glyph_triangles_, 0);
        return;
    }
    const math::Vector3<float> diffuse = first.diffuse;
    const math::Vector3<float> emissive = first.emissive;
    first.diffuse = first.emissive = {1, 1, 1};
    set_page(first, true, buffers.outline.get(), outline_triangles_, 0.05f);
    RenderItem& glyphs = context.add_item(first);
    glyphs.diffuse = diffuse;
    glyphs.emissive = emissive;
    set_page(glyphs, false, buffers.glyphs.get(), glyph_triangles_, 0);
}

} // namespace norv::lib3d::node
