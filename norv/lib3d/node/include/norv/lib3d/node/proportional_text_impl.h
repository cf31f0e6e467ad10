#pragma once
// Text in a bitmap font: one quad per character over the glyph picture,
// which is the node's material texture, all on one line.

#include <memory>

#include "norv/font/proportional.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/text_impl.h"

namespace norv::lib3d::node {

class ProportionalTextImpl : public TextImpl, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    explicit ProportionalTextImpl(const font::Proportional& font);
    ~ProportionalTextImpl() override;

    void add_hardware(hard::Hardware* hardware) override;

    void render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context) override;
    // The sum of the characters' advances, scaled.
    float width(const WString& text) override;
    // The font's height per line; not scaled.
    float height() override;
    // Writes the node's text into every device's buffer.
    void on_change_text() override;
    std::unique_ptr<TextImpl> clone() const override;

    // 1, or with normalising 1 / ((Size / Height) x Width).
    double scale() const;

private:
    std::unique_ptr<font::Proportional> font_;
    int character_count_ = 0;
};

} // namespace norv::lib3d::node
