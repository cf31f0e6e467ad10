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

// Two triangles a quad at depth 0, showing the quad's rectangle of a page
// of width x height pixels (rows downwards), as hard::QuadBuilder lays
// them; written straight into arrays kept between fills, since the text of
// an atlas changes every frame.
void write_quads(const std::vector<TrueText::AtlasQuad>& quads, float dx, float dy, int width, int height,
                 SimpleArray<float>& positions, SimpleArray<float>& coordinates)
{
    const std::size_t vertices = 6 * quads.size();
    if (positions.count() != 3 * vertices) {
        positions = SimpleArray<float>(3 * vertices);
        coordinates = SimpleArray<float>(2 * vertices);
    }
    float* p = positions.data();
    float* t = coordinates.data();
    const auto page_width = static_cast<float>(width);
    const auto page_height = static_cast<float>(height);
    for (const TrueText::AtlasQuad& quad : quads) {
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
    text_.set_atlas(atlas_.get_glyph_records());
    if (has_outline_)
        text_.set_outline_atlas(atlas_.get_outline_records());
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
    for (const Pair& pair : get_pairs())
        pair.data->filled = false;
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

void SymbolAtlasTextImpl::fill(hard::Hardware* hardware, SymbolAtlasVertexBuffers& buffers)
{
    if (!built_)
        build();
    const TrueText::AtlasSize size = text_.get_size();
    const std::vector<TrueText::AtlasQuad>& glyphs = text_.get_quads();
    const std::vector<TrueText::AtlasQuad>& outline = text_.get_outline_quads();
    const TextLayoutParams& p = params();
    float dx = 0;
    if (p.alignment == TextLayoutParams::CENTER)
        dx = -static_cast<float>(size.width) / 2;
    else if (p.alignment == TextLayoutParams::RIGHT)
        dx = -static_cast<float>(size.width);
    float dy = 0;
    switch (p.vertical_alignment) {
    case TextLayoutParams::TOP: dy = -static_cast<float>(size.height); break;
    case TextLayoutParams::MIDDLE: dy = -static_cast<float>(size.height) / 2; break;
    case TextLayoutParams::BOTTOM_BASELINE: {
        int descent = 0;
        for (const TrueText::AtlasQuad& quad : glyphs)
            descent = std::max(descent, quad.descent);
        dy = -static_cast<float>(descent);
        break;
    }
    default: break;
    }
    const text::SymbolAtlasTextures& pages = atlas_.get_textures(hardware);
    if (has_outline_) {
        write_quads(outline, dx, dy, pages.outline_width, pages.outline_height, positions_, coordinates_);
        if (!buffers.outline->update(positions_, SimpleArray<float>(), SimpleArray<float>(), coordinates_))
            throw Gluck(fill_where, "outline vb->update() failed");
    }
    write_quads(glyphs, dx, dy, pages.glyph_width, pages.glyph_height, positions_, coordinates_);
    if (!buffers.glyphs->update(positions_, SimpleArray<float>(), SimpleArray<float>(), coordinates_))
        throw Gluck(fill_where, "vb->update() failed");
    glyph_triangles_ = 2 * static_cast<int>(glyphs.size());
    outline_triangles_ = 2 * static_cast<int>(outline.size());
    buffers.filled = true;
}

void SymbolAtlasTextImpl::render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context)
{
    SymbolAtlasVertexBuffers& buffers = *find_data(hardware);
    if (!built_ || !buffers.filled || !buffers.glyphs->is_operational() ||
        (has_outline_ && !buffers.outline->is_operational()))
        fill(hardware, buffers);
    // Texels on pixels: the device's pixel centres lie on whole units.
    const auto add_item = [&](bool outline, hard::VertexBuffer* buffer, int triangles, float z) {
        RenderItem item;
        data.material.fill_render_item(hardware, item);
        if (outline)
            item.diffuse = item.emissive = {1, 1, 1};
        item.world = data.world;
        translate(item.world, 0.5f, 0.5f, z);
        item.transparency = get_transparency();
        item.vertex_buffer = buffer;
        item.primitive_count = triangles;
        item.vertex_count = 3 * triangles;
        atlas_.set_texture(hardware, outline, item.textures[RenderItem::emissive_slot]);
        context.add_item(item);
    };
    if (has_outline_)
        add_item(true, buffers.outline.get(), outline_triangles_, 0.05f);
    add_item(false, buffers.glyphs.get(), glyph_triangles_, 0);
}

} // namespace norv::lib3d::node
