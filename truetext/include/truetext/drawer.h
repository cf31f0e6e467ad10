#pragma once
// The layers a text is drawn in: the glyphs, their stroked outline and a
// drop shadow of another layer. Each renders a layout afresh on every call.

#include <memory>

#include "truetext/font.h"
#include "truetext/layout.h"
#include "truetext/span_set.h"

namespace TrueText {

class Drawer {
public:
    virtual ~Drawer() = default;

    // The box of what the layer draws, in layout pixels.
    virtual Bounds bounds(const Layout& layout) const = 0;
    virtual std::shared_ptr<SpanSet> spans(const Layout& layout) const = 0;
    virtual void set_blend_mode(int mode) { blend_mode_ = mode; }
    int get_blend_mode() const { return blend_mode_; }

protected:
    explicit Drawer(int mode) : blend_mode_(mode) {}

    int blend_mode_;
};

class TextDrawer : public Drawer {
public:
    explicit TextDrawer(const Font& font) : Drawer(BLEND_REPLACE), font_(font) {}

    Bounds bounds(const Layout& layout) const override;
    std::shared_ptr<SpanSet> spans(const Layout& layout) const override;

private:
    Font font_;
};

// Keeps the outline width and colour the font had when it was made.
class OutlineDrawer : public Drawer {
public:
    explicit OutlineDrawer(const Font& font);

    Bounds bounds(const Layout& layout) const override;
    std::shared_ptr<SpanSet> spans(const Layout& layout) const override;

private:
    Font font_;
    float width_;
    Color color_;
};

// Keeps the shadow offset and colour the font had when it was made.
class ShadowDrawer : public Drawer {
public:
    ShadowDrawer(std::shared_ptr<const Drawer> inner, const ShadowSettings& shadow);

    Bounds bounds(const Layout& layout) const override;
    std::shared_ptr<SpanSet> spans(const Layout& layout) const override;

private:
    std::shared_ptr<const Drawer> inner_;
    int offset_x_;
    int offset_y_;
    Color color_;
};

} // namespace TrueText
