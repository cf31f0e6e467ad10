// Text blocks and glyph atlas pages drawn by the text library, to look at
// and to check layouts by.

#include "text_command.h"

#include <cstdio>

#include "text_options.h"
#include "truetext/atlas.h"
#include "truetext/text_block.h"

namespace quobble_tool {

namespace {

const char text_usage[] = "usage: text --font FILE --size N [--width W] [--align 0|1|2] "
                          "[--policy default|japanese] [--outline WIDTH] [--shadow DX,DY] --png OUT TEXT";
const char glyphs_usage[] = "usage: glyphs --font FILE --size N [--outline WIDTH] --png OUT DICTIONARY";

// Each line: its width, its baseline in the image, and each word with the
// image x of its first glyph's origin.
void print_lines(const TrueText::Layout& layout, const TrueText::TextMetrics& metrics)
{
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const int baseline = static_cast<int>(i + 1) * layout.line_height + metrics.origin_y;
        std::printf("line %zu: width %d, baseline %d", i, layout.lines[i].width, baseline);
        int pen = 0;
        // Tokens and word metrics run side by side: index k in token_lines[i] must name the same
        // word as index k in lines[i].words.
        for (std::size_t k = 0; k < layout.token_lines[i].size(); ++k) {
            const TrueText::Token& token = layout.token_lines[i][k];
            const TrueText::WordMetrics& word = layout.lines[i].words[k];
            // Spaces are not printed, but their advance still moves the pen below; without it the
            // words after them would be reported too far left.
            if (!token.space) {
                // A word without glyph positions is placed at the pen itself.
                const int x = pen + (word.positions.empty() ? 0 : word.positions[0]);
                const std::string text = text::narrow(layout.text.substr(token.start, token.length));
                std::printf(", \"%s\" at %d", text.c_str(), x + metrics.origin_x);
            }
            pen += word.advance;
        }
        std::printf("\n");
    }
}

int draw_text(const text::Options& options)
{
    TrueText::TextBlock block(text::open_font(options));
    block.set_text(options.text);
    block.set_max_width(options.width);
    block.set_alignment(options.alignment);
    if (options.japanese)
        block.set_break_policy(TrueText::JapaneseBreakPolicy::instance());
    // Measuring comes before the image is made, since the metrics give its size; text, width,
    // alignment and break policy must be set by then to count in it.
    const TrueText::TextMetrics& metrics = block.get_metrics();
    const text::Image image(metrics.width, metrics.height);
    block.draw(image.buffer(), 0, 0);
    image.write_png(options.png);
    const TrueText::Layout& layout = block.get_layout();
    std::printf("image %d x %d, origin (%d, %d), first baseline %d, bottom margin %d, %d lines of %d\n",
                metrics.width, metrics.height, metrics.origin_x, metrics.origin_y, metrics.first_baseline,
                metrics.bottom_margin, layout.line_count(), layout.line_height);
    print_lines(layout, metrics);
    return 0;
}

int draw_glyphs(const text::Options& options)
{
    TrueText::GlyphAtlasSet set(text::open_font(options));
    // The test is whether --outline was given, not its width, so "--outline 0" also takes the
    // outline atlas.
    const TrueText::GlyphAtlas atlas = options.outline ? set.get_outline_atlas() : set.get_glyph_atlas();
    atlas.set_text(options.text);
    // The size is asked for after set_text, because the image must hold the page for this
    // dictionary.
    const TrueText::AtlasSize size = atlas.get_size();
    const text::Image image(size.width, size.height);
    atlas.draw(image.buffer());
    image.write_png(options.png);
    const auto records = atlas.get_records();
    std::printf("page %d x %d, line height %d, origin (%d, %d)\n", size.width, size.height, records->line_height,
                records->origin_x, records->origin_y);
    // Edges and baseline are relative to the origin, so the origin is added to get page pixels:
    // left -2 with origin_x 5 prints 3. The advance is a distance and is printed as it is.
    for (const auto& [c, record] : records->glyphs) {
        const std::string shown = text::narrow(std::u16string(1, c));
        std::printf("U+%04X \"%s\": left %d, top %d, right %d, bottom %d, baseline %d, advance %d\n",
                    static_cast<unsigned>(c), shown.c_str(), record.left + records->origin_x,
                    record.top + records->origin_y, record.right + records->origin_x,
                    record.bottom + records->origin_y, record.baseline + records->origin_y, record.advance);
    }
    return 0;
}

} // namespace

int text_command(const Arguments& arguments)
{
    // read_options is evaluated as an argument, so bad options throw before with_library starts
    // the library.
    return text::with_library(draw_text, text::read_options(arguments, text_usage, true));
}

int glyphs_command(const Arguments& arguments)
{
    // With false, --width, --align, --policy and --shadow fall through to the usage error.
    return text::with_library(draw_glyphs, text::read_options(arguments, glyphs_usage, false));
}

} // namespace quobble_tool
