#pragma once
// Text in a TrueType font: the whole text drawn by the text library into
// one texture per device, shown as one quad; drawn again when the text or
// the kind of camera changes.

#include <memory>

#include "norv/font/truetype.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/texture.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/text_impl.h"
#include "truetext/text_block.h"

namespace norv::lib3d::node {

struct TrueTypeTextData {
    std::unique_ptr<hard::VertexBuffer> vertex_buffer;
    // Null until drawn.
    std::unique_ptr<hard::Texture> texture;
    bool stale = true;
};

class TrueTypeTextImpl : public TextImpl, public HardwareDependentObject<hard::Manager, TrueTypeTextData> {
public:
    explicit TrueTypeTextImpl(const font::TrueType& font);
    ~TrueTypeTextImpl() override;

    void add_hardware(hard::Hardware* hardware) override;

    // Draws the text into the device's texture first when it is stale.
    void render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context) override;
    // The node's text's width in pixels; text is not used.
    float width(const WString& text) override;
    float height() override;
    void on_change_text() override;
    void set_vertical_alignment(int alignment) override { vertical_alignment_ = alignment; }
    std::unique_ptr<TextImpl> clone() const override;

    // Laid out for the node's text.
    const TrueText::TextMetrics& get_metrics();

private:
    enum class Projection { none, parallel, perspective };

    void rebuild_block();
    void build(hard::Hardware* hardware, TrueTypeTextData& data, Projection projection);

    std::unique_ptr<font::TrueType> font_;
    bool block_stale_ = true;
    // The kind of camera the devices' quads were last built for.
    Projection projection_ = Projection::none;
    int vertical_alignment_ = 2;
    TrueText::TextBlock block_;
};

} // namespace norv::lib3d::node

template <>
struct norv::HardwareDataKind<norv::lib3d::node::TrueTypeTextData> {
    static constexpr const char* name = "struct norv::lib3d::node::TrueTypeTextData";
};
