#pragma once
// What a Text node measures and draws through: one implementation per kind
// of font, made for the node's font and bound to the node's layout
// parameters, keeping its geometry (and textures) per graphics device.

#include <memory>

#include "norv/core/basic_string.h"
#include "norv/math/matrix4.h"

namespace norv::lib3d {
class RenderContext;
namespace hard {
class Hardware;
}
namespace material {
class Material;
}
} // namespace norv::lib3d

namespace norv::lib3d::node {

struct TextLayoutParams;

// What the node hands its implementation for a frame.
struct TextRenderData {
    const math::Matrix4<float>& world;
    material::Material& material;
};

class TextImpl {
public:
    TextImpl() = default;
    // The transparency, and no parameters.
    TextImpl(const TextImpl& other) : transparency_(other.transparency_) {}
    TextImpl& operator=(const TextImpl&) = delete;
    virtual ~TextImpl() = default;

    // Adds the implementation's render items.
    virtual void render(hard::Hardware* hardware, const TextRenderData& data, RenderContext& context) = 0;
    // The width of a text in the font (the kinds that draw the node's text
    // as a whole answer the node's own width).
    virtual float width(const WString& text) = 0;
    // The height of the node's text.
    virtual float height() = 0;
    // The parameters changed: rebuild or mark stale.
    virtual void on_change_text() = 0;
    virtual void set_vertical_alignment(int) {}
    // Bound to no parameters.
    virtual std::unique_ptr<TextImpl> clone() const = 0;

    void set_layout_params(const TextLayoutParams* params) { params_ = params; }
    float get_transparency() const { return transparency_; }
    void set_transparency(float transparency) { transparency_ = transparency; }

protected:
    const TextLayoutParams& params() const { return *params_; }

private:
    const TextLayoutParams* params_ = nullptr;
    float transparency_ = 0.0001f;
};

} // namespace norv::lib3d::node
