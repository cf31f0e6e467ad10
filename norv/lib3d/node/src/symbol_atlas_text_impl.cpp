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

// Two triangles a quad at depth 0, showing the quad's rectangle of a page
// of width x height pixels (rows downwards), as hard::QuadBuilder lays
// them; p and t move past them.
void write_quad(const TrueText::AtlasQuad& quad, float dx, float dy, float page_width, float page_height, float*& p,
                float*& t)
{
    const int pw = quad.source_right - quad.source_left + 1;
    const int ph = quad.source_bottom - quad.source_top + 1;
    const float x0 = static_cast<float>(quad.x) + dx;
    const float y0 = static_cast<float>(quad.y) + dy;
    const float x1 = x0 + static_cast<float>(pw);
    const float y1 = y0 + static_cast<float>(ph);
    const float left = static_cast<float>(quad.source_left) / page_width;
    const float right = left + static_cast<float>(pw) / page_width;
    const float bottom = static_cast<float>(quad.source_top + ph) / page_height;
    const float top = bottom - static_cast<float>(ph) / page_height;
    // Stored one by one: copying out of a staging array stalls on the
    // stores that just filled it.
    const auto vertex = [&p, &t](float x, float y, float u, float v) {
        p[0] = x;
        p[1] = y;
        p[2] = 0;
        t[0] = u;
        t[1] = v;
        p += 3;
        t += 2;
    };
    vertex(x0, y0, left, bottom);
    vertex(x0, y1, left, top);
    vertex(x1, y0, right, bottom);
    vertex(x1, y0, right, bottom);
    vertex(x0, y1, left, top);
    vertex(x1, y1, right, top);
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
    const TrueText::AtlasLayout& layout = text_.get_layout();
    const TextLayoutParams& p = params();
    float dx = 0;
    if (p.alignment == TextLayoutParams::CENTER)
        dx = -static_cast<float>(layout.size.width) / 2;
    else if (p.alignment == TextLayoutParams::RIGHT)
        dx = -static_cast<float>(layout.size.width);
    float dy = 0;
    switch (p.vertical_alignment) {
    case TextLayoutParams::TOP: dy = -static_cast<float>(layout.size.height); break;
    case TextLayoutParams::MIDDLE: dy = -static_cast<float>(layout.size.height) / 2; break;
    case TextLayoutParams::BOTTOM_BASELINE: dy = -static_cast<float>(layout.descent); break;
    default: break;
    }
    const auto glyph_width = static_cast<float>(pages.glyph_width);
    const auto glyph_height = static_cast<float>(pages.glyph_height);
    const auto outline_width = static_cast<float>(pages.outline_width);
    const auto outline_height = static_cast<float>(pages.outline_height);
    make_room(layout.glyph_quads, positions_, coordinates_);
    make_room(has_outline_ ? layout.outline_quads : 0, outline_positions_, outline_coordinates_);
    float* gp = positions_.data();
    float* gt = coordinates_.data();
    float* op = outline_positions_.data();
    float* ot = outline_coordinates_.data();
    // Both pages' quads in one walk of the text.
    text_.for_each_quad([&](const TrueText::AtlasQuad& glyph, const TrueText::AtlasQuad* outline) {
        write_quad(glyph, dx, dy, glyph_width, glyph_height, gp, gt);
        if (outline != nullptr && has_outline_)
            write_quad(*outline, dx, dy, outline_width, outline_height, op, ot);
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
