// Text blocks: metrics, layers, and pixels compared with FreeType's own
// rendering of the same glyphs at the same places.

#include <algorithm>
#include <cstring>

#include "bare_freetype.h"
#include "truetext/text_block.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;

// An image of the block's metrics size, cleared.
struct Image {
    // The vector starts out zeroed, so pixels that are not drawn stay 0. The cast comes first so
    // that the product is computed in std::size_t and not in int.
    Image(int w, int h, int format = TrueText::PF_ARGB_WORD) : pixels(static_cast<std::size_t>(w) * h * 4)
    {
        // The buffer points into this object's own vector. A copied Image would still draw into
        // the pixels of the first one.
        buffer = {pixels.data(), format, w * 4, w, h};
    }

    std::vector<unsigned char> pixels;
    TrueText::PixelBuffer buffer;
};

// Where each glyph of a layout is drawn: (character, origin x, baseline).
struct Placed {
    char16_t c;
    int x;
    // The y of the glyph's origin in layout coordinates, before the block's origin is added.
    int baseline;
};

// Derives the glyph places from the layout's data alone, so they can be fed to bare FreeType. The
// tokens and words of a line run in parallel, and index k names the same piece in both.
std::vector<Placed> placements(const TrueText::Layout& layout)
{
    std::vector<Placed> result;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // The first baseline lies one line height below the top, so size 20 gives 20, 40, 60.
        const int baseline = static_cast<int>(i + 1) * layout.line_height;
        int pen = 0;
        for (std::size_t k = 0; k < layout.token_lines[i].size(); ++k) {
            const TrueText::Token& token = layout.token_lines[i][k];
            const TrueText::WordMetrics& word = layout.lines[i].words[k];
            // Positions count from the start of the word, so the pen is added. Spaces produce no
            // glyph but still move the pen below.
            for (std::size_t j = 0; !token.space && j < token.length; ++j)
                result.push_back({layout.text[token.start + j], pen + word.positions[j], baseline});
            pen += word.advance;
        }
    }
    return result;
}

// Bare FreeType's spans for every glyph of the layout, in drawing order.
std::vector<TrueText::Span> reference_spans(const BareFreeType& bare, const TrueText::Layout& layout, float stroke = 0)
{
    std::vector<TrueText::Span> spans;
    // Glyphs are appended in reading order. same_spans compares index by index, so another order
    // would fail even with equal pixels.
    for (const Placed& glyph : placements(layout)) {
        const auto more = bare.spans(glyph.c, glyph.x, glyph.baseline, stroke);
        spans.insert(spans.end(), more.begin(), more.end());
    }
    return spans;
}

bool same_spans(const std::vector<TrueText::Span>& a, const std::vector<TrueText::Span>& b)
{
    // Equal sizes are checked first, because the loop uses one index for both vectors.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].length != b[i].length || a[i].coverage != b[i].coverage)
            return false;
    }
    return true;
}

// Pairs a TrueText font with a bare FreeType face of the same file and size, so that spans can be
// compared exactly and not within a tolerance.
class TextBlockTest : public TrueTextTest {
protected:
    void SetUp() override
    {
        TrueTextTest::SetUp();
        font_ = font_of(sans, 20);
        // The reference is made in SetUp through a pointer, since it needs the font's bytes at
        // construction.
        bare_ = std::make_unique<BareFreeType>(read_file(sans), 20);
    }

    TrueText::Font font_;
    std::unique_ptr<BareFreeType> bare_;
};

// Builds the expected image by hand from FreeType's spans and compares the bytes. A font without
// outline or shadow gives a single layer, which writes coverage as alpha and leaves the colour
// white.
TEST_F(TextBlockTest, AWhiteBlockReplacesPixelsWithFreeTypesCoverage)
{
    TrueText::TextBlock block(font_);
    block.set_text(u"Quobble AV\ngy, 123");
    const TrueText::TextMetrics& metrics = block.get_metrics();
    ASSERT_EQ(block.get_layers().size(), 1u);
    Image image(metrics.width, metrics.height);
    block.draw(image.buffer, 0, 0);

    std::vector<unsigned char> expected(image.pixels.size());
    for (const TrueText::Span& span : reference_spans(*bare_, block.get_layout())) {
        for (int k = 0; k < span.length; ++k) {
            // Coverage goes into the top byte over a white colour, so 204 becomes 0xCCFFFFFF.
            // Where spans overlap, the later one overwrites the earlier, as replacing does.
            const std::uint32_t word = static_cast<std::uint32_t>(span.coverage) << 24 | 0x00FFFFFFu;
            // Spans are in layout coordinates and may be negative. Adding the origin brings the
            // leftmost one to column 0.
            const int x = span.x + k + metrics.origin_x;
            const int y = span.y + metrics.origin_y;
            std::memcpy(&expected[(static_cast<std::size_t>(y) * metrics.width + x) * 4], &word, 4);
        }
    }
    EXPECT_EQ(image.pixels, expected);
    // The block's box is the spans' box with a pixel more on each side.
    const TrueText::Bounds box = TrueText::span_bounds(reference_spans(*bare_, block.get_layout()));
    // The bounds are inclusive, so a box from -1 to 8 has a width of 8 + 1 + 2 = 11.
    EXPECT_EQ(metrics.width, box.max_x - box.min_x + 2);
    EXPECT_EQ(metrics.height, box.max_y - box.min_y + 2);
    EXPECT_EQ(metrics.origin_x, -box.min_x);
    EXPECT_EQ(metrics.origin_y, -box.min_y);
    EXPECT_EQ(metrics.first_baseline, 20 + metrics.origin_y);
    // The text has two lines of height 20, so the last baseline is at 40 plus the origin, and the
    // margin is what lies below it.
    EXPECT_EQ(metrics.bottom_margin, metrics.height - metrics.origin_y - 40);
}

TEST_F(TextBlockTest, FormatOneHoldsTheSameColoursInItsOwnOrder)
{
    font_.set_color({255, 10, 20, 30});
    TrueText::TextBlock block(font_);
    block.set_text(u"AV");
    const TrueText::TextMetrics metrics = block.get_metrics();
    Image words(metrics.width, metrics.height, TrueText::PF_ARGB_WORD);
    Image bytes(metrics.width, metrics.height, TrueText::PF_ARGB_BYTES);
    block.draw(words.buffer, 0, 0);
    block.draw(bytes.buffer, 0, 0);
    int covered = 0;
    for (std::size_t i = 0; i < words.pixels.size(); i += 4) {
        EXPECT_EQ(TrueText::read_pixel(&words.pixels[i], 0), TrueText::read_pixel(&bytes.pixels[i], 1));
        // In the word format byte 3 is alpha. In the byte format alpha comes first and red is byte
        // 1.
        if (words.pixels[i + 3] != 0) {
            ++covered;
            EXPECT_EQ(bytes.pixels[i + 1], 10);
        }
    }
    // The red value is checked just for covered pixels, so without this count an empty drawing
    // would pass.
    EXPECT_GT(covered, 50);
}

TEST_F(TextBlockTest, AnEmptyTextMeasuresTwoByTwo)
{
    TrueText::TextBlock block(font_);
    // No spans give bounds of zeros, and 0 - 0 + 2 = 2. The text still has one line, which is
    // empty.
    EXPECT_EQ(block.get_metrics().width, 2);
    EXPECT_EQ(block.get_metrics().height, 2);
    EXPECT_EQ(block.get_layout().line_count(), 1);
    Image image(2, 2);
    block.draw(image.buffer, 0, 0);
    EXPECT_EQ(image.pixels, std::vector<unsigned char>(16, 0));
}

// With both effects enabled there are two layers and not three. They are drawn in order: the band
// replaces the pixels first, then the glyphs are composed over it. Replacing in the second layer
// would cut the soft edges of the glyphs out of the band.
TEST_F(TextBlockTest, AnOutlineIsFreeTypesStrokeDrawnUnderTheGlyphs)
{
    font_.set_color({255, 255, 255, 255});
    font_.outline().set_enabled(true);
    font_.outline().set(3.0f, {255, 0, 0, 0});
    font_.shadow().set_enabled(true); // the outline wins
    TrueText::TextBlock block(font_);
    block.set_text(u"Il AV");
    const auto& layers = block.get_layers();
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_NE(dynamic_cast<const TrueText::OutlineDrawer*>(layers[0].get()), nullptr);
    EXPECT_EQ(layers[0]->get_blend_mode(), TrueText::BLEND_REPLACE);
    ASSERT_NE(dynamic_cast<const TrueText::TextDrawer*>(layers[1].get()), nullptr);
    EXPECT_EQ(layers[1]->get_blend_mode(), TrueText::BLEND_ALPHA_OVER);

    const TrueText::Layout& layout = block.get_layout();
    const auto outline = layers[0]->spans(layout);
    // Passing the stroke width makes the reference draw the stroke in place of the plain glyphs,
    // from the same places.
    EXPECT_TRUE(same_spans(outline->spans, reference_spans(*bare_, layout, 3.0f)));
    EXPECT_EQ(outline->color, (TrueText::Color{255, 0, 0, 0}));
    const auto glyphs = layers[1]->spans(layout);
    EXPECT_TRUE(same_spans(glyphs->spans, reference_spans(*bare_, layout)));
    // The band reaches the stroke width beyond the glyphs on each side.
    const TrueText::Bounds inner = layers[1]->bounds(layout);
    const TrueText::Bounds outer = layers[0]->bounds(layout);
    // The tolerance of one pixel allows for bounds being whole pixels while outlines end between
    // them.
    EXPECT_NEAR(inner.min_x - outer.min_x, 3, 1);
    EXPECT_NEAR(outer.max_x - inner.max_x, 3, 1);
    EXPECT_NEAR(inner.min_y - outer.min_y, 3, 1);

    // Later changes to the font do not reach the block.
    font_.outline().set(1.0f, {255, 9, 9, 9});
    EXPECT_EQ(layers[0]->spans(layout)->color, (TrueText::Color{255, 0, 0, 0}));

    // Drawn: black band, white glyphs composed over it.
    const TrueText::TextMetrics metrics = block.get_metrics();
    Image image(metrics.width, metrics.height);
    block.draw(image.buffer, 0, 0);
    int white = 0, black = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // Byte 0 is blue, which is enough to tell white from black. Requiring alpha 255 leaves out
        // the soft outer edge.
        if (image.pixels[i + 3] == 255 && image.pixels[i] == 255)
            ++white;
        if (image.pixels[i + 3] == 255 && image.pixels[i] == 0)
            ++black;
    }
    EXPECT_GT(white, 20);
    // The letters are thin, so a band of 3 pixels around them covers more than they do.
    EXPECT_GT(black, white);
}

TEST_F(TextBlockTest, AShadowIsTheGlyphSpansMovedAndMaxedUnderTheGlyphs)
{
    font_.set_color({255, 200, 200, 200});
    font_.shadow().set_enabled(true);
    font_.shadow().set(2, 2, {255, 0, 0, 90});
    TrueText::TextBlock block(font_);
    block.set_text(u"Il");
    const auto& layers = block.get_layers();
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_NE(dynamic_cast<const TrueText::ShadowDrawer*>(layers[0].get()), nullptr);
    EXPECT_EQ(layers[0]->get_blend_mode(), TrueText::BLEND_MAX);
    EXPECT_EQ(layers[1]->get_blend_mode(), TrueText::BLEND_REPLACE);
    const TrueText::Layout& layout = block.get_layout();
    const auto shadow = layers[0]->spans(layout);
    const auto glyphs = layers[1]->spans(layout);
    // The shadow's spans are not moved themselves. The shift is kept in the offsets and applied
    // when drawing, while bounds() already includes it.
    EXPECT_TRUE(same_spans(shadow->spans, glyphs->spans));
    EXPECT_EQ(shadow->offset_x, 2);
    EXPECT_EQ(shadow->offset_y, 2);
    EXPECT_EQ(shadow->color, (TrueText::Color{255, 0, 0, 90}));
    const TrueText::Bounds inner = layers[1]->bounds(layout);
    const TrueText::Bounds moved = layers[0]->bounds(layout);
    EXPECT_EQ(moved, (TrueText::Bounds{inner.min_x + 2, inner.min_y + 2, inner.max_x + 2, inner.max_y + 2}));

    const TrueText::TextMetrics metrics = block.get_metrics();
    // The box runs from the glyphs' left edge to the shadow's right edge. With glyphs from 0 to 10
    // the shadow ends at 12 and the width is 14.
    EXPECT_EQ(metrics.width, inner.max_x + 2 - inner.min_x + 2);
    Image image(metrics.width, metrics.height);
    block.draw(image.buffer, 0, 0);
    // The bottom-right corner of the "l" is shadow alone; its top row is glyph.
    const TrueText::Span last = glyphs->spans.front();
    // Takes image coordinates, so a span's position needs the block's origin added first.
    const auto at = [&](int x, int y) { return TrueText::read_pixel(&image.pixels[(y * metrics.width + x) * 4], 0); };
    const TrueText::Color glyph = at(last.x + metrics.origin_x, last.y + metrics.origin_y);
    // Red is 200 in the glyph and 0 in the shadow, so this shows the glyph on top. Replacing
    // stores the full colour whatever the coverage.
    EXPECT_EQ(glyph.r, 200);
    // The width is the inclusive extent plus 2, so the last drawn column is width - 2, and the
    // last row likewise. Max over a cleared pixel leaves the shadow's blue of 90 unscaled.
    const TrueText::Color corner = at(metrics.width - 2, metrics.height - 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 90);
}

TEST_F(TextBlockTest, DrawingOutsideTheBufferIsClipped)
{
    font_.outline().set_enabled(true);
    font_.outline().set(2.0f, {255, 0, 0, 0});
    TrueText::TextBlock block(font_);
    block.set_text(u"Quobble");
    std::vector<unsigned char> memory(10 * 4 * 12, 0x33);
    // A window of 6 x 4 pixels, starting at row 4 of a 10 x 12 memory. It has four guard rows
    // above and below and four guard pixels to its right.
    const TrueText::PixelBuffer middle{memory.data() + 10 * 4 * 4, TrueText::PF_ARGB_WORD, 10 * 4, 6, 4};
    // The places cut the text at different edges, and the last pair puts it at the ends of the int
    // range, where adding a span's x could overflow.
    for (const auto& [x, y] : {std::pair{0, 0}, {-15, -10}, {3, 2}, {-2147483647, 2147483647}})
        block.draw(middle, x, y);
    for (int row = 0; row < 12; ++row) {
        for (int x = 0; x < 10; ++x) {
            // What is drawn inside the window does not matter here.
            if (row >= 4 && row < 8 && x < 6)
                continue;
            EXPECT_EQ(memory[(row * 10 + x) * 4], 0x33) << row << "," << x;
        }
    }
}

// The copy is made before the text is set and still sees the later changes, so copies of a block
// share one state. Metrics are read between the setters so that a layout exists which the next
// setter has to drop.
TEST_F(TextBlockTest, SettersDropTheLayout)
{
    TrueText::TextBlock block(font_);
    const TrueText::TextBlock shared = block;
    block.set_text(u"one two three");
    const int wide = shared.get_metrics().width;
    block.set_max_width(50);
    EXPECT_LT(shared.get_metrics().width, wide);
    EXPECT_GT(shared.get_layout().line_count(), 1);
    block.set_alignment(2);
    // This reference is read before the next setter drops the layout it belongs to.
    const TrueText::Layout& aligned = shared.get_layout();
    int widest = 0;
    for (const TrueText::LineRecord& line : aligned.lines)
        widest = std::max(widest, line.width);
    // The shift is measured against the widest line and not against the maximum width of 50. The
    // first glyph of an unshifted line is at 0, so its position is the shift itself.
    EXPECT_EQ(aligned.lines[1].words[0].positions[0], widest - aligned.lines[1].width);
    block.set_break_policy(TrueText::JapaneseBreakPolicy::instance());
    // The default policy would keep "one" as a token of length 3; the Japanese one splits off the
    // "o".
    EXPECT_EQ(shared.get_layout().token_lines[0][0].length, 1u);
    EXPECT_EQ(shared.get_text(), u"one two three");
}

// A block accepts an empty font and a text. The error is raised once a layout is needed, by the
// metrics as well as by drawing.
TEST_F(TextBlockTest, ABlockWithoutAFontRefusesToLayOut)
{
    TrueText::TextBlock block{TrueText::Font()};
    block.set_text(u"x");
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(block.get_metrics()), "Assertion failed. Unable to layout text without a font.");
    unsigned char pixel[4] = {};
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(block.draw({pixel, 0, 4, 1, 1}, 0, 0)),
              "Assertion failed. Unable to layout text without a font.");
    // Copying an empty font gives another empty font and raises no error.
    EXPECT_FALSE(TrueText::Font().copy());
}

TEST_F(TextBlockTest, HugeSizesAndLongTextsStayBounded)
{
    font_.set_size(5000);
    TrueText::TextBlock big(font_);
    big.set_text(u"A");
    // The limits are wide on purpose: they catch a size that was cut down or ran out of range,
    // without fixing the exact height.
    EXPECT_GT(big.get_metrics().height, 3000);
    EXPECT_LT(big.get_metrics().height, 70000);
    font_.set_size(12);
    TrueText::TextBlock long_text(font_);
    std::u16string text;
    while (text.size() < 200000)
        text += u"Quobble AV 123 ";
    long_text.set_text(text);
    long_text.set_max_width(400);
    // With a line height of 12 this demands more than about 3000 wrapped lines.
    EXPECT_GT(long_text.get_metrics().height, 12 * 3000);
}

} // namespace
