#pragma once
// One font, one string, a width, an alignment and a break policy: laid out
// on demand, measured, and drawn into 32-bit pixels through its layers.

#include <memory>
#include <string>
#include <vector>

#include "truetext/break_policy.h"
#include "truetext/drawer.h"
#include "truetext/font.h"
#include "truetext/layout.h"
#include "truetext/pixels.h"

namespace TrueText {

struct TextMetrics {
    int width = 0;
    int height = 0;
    int first_baseline = 0; // rows from the image top to the first baseline
    int bottom_margin = 0;  // rows from the last baseline to the image bottom
    int origin_x = 0;       // where the layout's (0, 0) falls in the image
    int origin_y = 0;
};

class TextBlockImpl {
public:
    // The layers follow the font's settings now: [outline, text] with the
    // text blended over, else [shadow, text], else [text].
    explicit TextBlockImpl(const Font& font);

    void set_text(const std::u16string& text);
    void set_max_width(int width);
    void set_alignment(int alignment);
    void set_break_policy(const BreakPolicy& policy);
    const std::u16string& get_text() const { return text_; }
    const TextMetrics& get_metrics();
    const std::vector<std::shared_ptr<Drawer>>& get_layers() const { return layers_; }
    // The current layout, made when needed.
    const Layout& get_layout();
    void draw(const PixelBuffer& buffer, int x, int y);

private:
    void update();

    int max_width_ = -1;
    std::u16string text_;
    std::shared_ptr<Layout> layout_;
    Font font_;
    std::vector<std::shared_ptr<Drawer>> layers_;
    TextMetrics metrics_;
    int alignment_ = 0;
    const BreakPolicy* policy_;
};

// A shared handle: copies share the block.
class TextBlock {
public:
    explicit TextBlock(const Font& font) : impl_(std::make_shared<TextBlockImpl>(font)) {}

    void set_text(const std::u16string& text) { impl_->set_text(text); }
    void set_max_width(int width) { impl_->set_max_width(width); }
    void set_alignment(int alignment) { impl_->set_alignment(alignment); }
    void set_break_policy(const BreakPolicy& policy) { impl_->set_break_policy(policy); }
    const std::u16string& get_text() const { return impl_->get_text(); }
    const TextMetrics& get_metrics() const { return impl_->get_metrics(); }
    const Layout& get_layout() const { return impl_->get_layout(); }
    const std::vector<std::shared_ptr<Drawer>>& get_layers() const { return impl_->get_layers(); }
    void draw(const PixelBuffer& buffer, int x, int y) const { impl_->draw(buffer, x, y); }

private:
    std::shared_ptr<TextBlockImpl> impl_;
};

} // namespace TrueText
