#pragma once
// Renders the glyphs of a layout, plain or stroked, as coverage spans at
// their pen places.

#include <string_view>

#include "ftcache.h"
#include "truetext/font.h"
#include "truetext/layout.h"
#include "truetext/span_set.h"

namespace TrueText {

class SpanSink {
public:
    virtual void add(const Span& span) = 0;

protected:
    ~SpanSink() = default;
};

// Collects the spans.
class SpanVector : public SpanSink {
public:
    explicit SpanVector(std::vector<Span>& spans) : spans_(spans) {}
    void add(const Span& span) override { spans_.push_back(span); }

private:
    std::vector<Span>& spans_;
};

// Tracks only the box of the spans, as span_bounds gives it.
class SpanBox : public SpanSink {
public:
    void add(const Span& span) override;
    Bounds get() const { return any_ ? box_ : Bounds{}; }

private:
    bool any_ = false;
    Bounds box_;
};

// A stroker for an outline width; released with the object.
class Stroker {
public:
    explicit Stroker(float width);
    ~Stroker();
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;

    FT_Stroker get() const { return stroker_; }

private:
    FT_Stroker stroker_ = nullptr;
};

// An outline glyph from the image cache, stroked when a stroker is given.
// The copy it holds is released with the object.
class OwnedGlyph {
public:
    OwnedGlyph(FT_Glyph cached, const Stroker* stroker, std::u16string_view path, int line);
    ~OwnedGlyph();
    OwnedGlyph(const OwnedGlyph&) = delete;
    OwnedGlyph& operator=(const OwnedGlyph&) = delete;

    FT_Glyph get() const { return glyph_; }

private:
    FT_Glyph glyph_ = nullptr;
};

// Walks the layout's lines and words; line i's baseline is at row
// (i + 1) x line height. Errors name path and line.
void render_layout(const Layout& layout, const Font& font, const Stroker* stroker, std::u16string_view path,
                   int line, SpanSink& sink);

} // namespace TrueText
