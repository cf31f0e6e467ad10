#pragma once
// Text in a symbol atlas: one quad per character over the atlas's glyph
// page and, for an outlined font, its outline page beneath; no glyph is
// drawn while the text changes.

#include <cstdint>
#include <memory>

#include "norv/core/simple_array.h"
#include "norv/font/font_kind.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_impl.h"
#include "truetext/atlas_text.h"

namespace norv::lib3d::node {

struct SymbolAtlasVertexBuffers {
    std::unique_ptr<hard::VertexBuffer> glyphs;
    std::unique_ptr<hard::VertexBuffer> outline;
    // The version of the text the buffers hold; 0: none.
    std::uint64_t filled = 0;
};

class SymbolAtlasTextImpl : public TextImpl,
                            public HardwareDependentObject<hard::Manager, SymbolAtlasVertexBuffers> {
public:
    explicit SymbolAtlasTextImpl(const text::SymbolAtlas& atlas);
    ~SymbolAtlasTextImpl() override;

    void add_hardware(hard::Hardware* hardware) override;

    // Fills the device's buffers first when they are stale: the outline
    // item (white, lifted towards the viewer) before the glyph item.
    void render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context) override;
    // The node's text's size in pixels; text is not used.
    float width(const WString& text) override;
    float height() override;
    void on_change_text() override;
    std::unique_ptr<TextImpl> clone() const override;

private:
    void build();
    void fill(const text::SymbolAtlasTextures& pages, SymbolAtlasVertexBuffers& buffers);

    text::SymbolAtlas atlas_;
    const bool has_outline_;
    TrueText::AtlasText text_;
    bool built_ = false;
    // Counts the text's changes, so that a change marks every device's
    // buffers stale at once.
    std::uint64_t version_ = 1;
    int glyph_triangles_ = 0;
    int outline_triangles_ = 0;
    // Working room of the fills, glyph page then outline page.
    SimpleArray<float> positions_;
    SimpleArray<float> coordinates_;
    SimpleArray<float> outline_positions_;
    SimpleArray<float> outline_coordinates_;
};

} // namespace norv::lib3d::node

template <>
struct norv::HardwareDataKind<norv::lib3d::node::SymbolAtlasVertexBuffers> {
    static constexpr const char* name = "struct norv::lib3d::node::SymbolAtlasVertexBuffers";
};
