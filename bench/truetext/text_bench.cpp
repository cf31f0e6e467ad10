// A 1,000-character paragraph laid out and drawn with an outline, against a
// bare FreeType loop that renders the same glyphs at the same places with
// the same stroker; and a glyph atlas page of printable ASCII.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "truetext/atlas.h"
#include "truetext/library.h"
#include "truetext/text_block.h"

namespace {

const char font_path[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float size = 20.0f;
constexpr float outline_width = 1.0f;
constexpr int page_width = 600;

// Stream-buffer iterators copy the bytes raw, where formatted reading would skip whitespace
// values. A file that does not open gives an empty vector.
std::vector<unsigned char> font_bytes()
{
    std::ifstream file(font_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::u16string paragraph()
{
    const std::u16string words = u"Round creatures are shot into a side-view playfield, settle under gravity, "
                                 u"link up by colour and are collected by the chain. ";
    std::u16string text;
    // One pass adds 125 characters, so eight passes reach exactly 1000. With another sentence
    // length the loop overshoots, and the cut below keeps the size fixed.
    while (text.size() < 1000)
        text += words;
    return text.substr(0, 1000);
}

TrueText::Font outlined_font()
{
    // The stream gets only a pointer and a length, so the bytes are static: they outlast this call
    // and every font made from it, and the file is read once.
    static const std::vector<unsigned char> bytes = font_bytes();
    TrueText::Font font(TrueText::Face(font_path, [] {
        return std::make_shared<TrueText::MemoryStream>(bytes.data(), bytes.size());
    }));
    font.set_size(size);
    font.outline().set_enabled(true);
    font.outline().set(outline_width, {255, 0, 0, 0});
    return font;
}

// Ties the library to a scope. Declared before fonts and blocks, it is destroyed after them, so
// shutdown comes last.
struct Started {
    Started() { TrueText::init(); }
    ~Started() { TrueText::shutdown(); }
};

void BM_TextBlockWithOutline(benchmark::State& state)
{
    const Started library;
    const TrueText::Font font = outlined_font();
    const std::u16string text = paragraph();
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        // A new block each pass puts the layout inside the measured time along with the drawing.
        TrueText::TextBlock block(font);
        block.set_text(text);
        block.set_max_width(page_width);
        const TrueText::TextMetrics& metrics = block.get_metrics();
        // Four bytes a pixel. The assign clears the last image but keeps the vector's capacity, so
        // later passes of the same size do not allocate.
        pixels.assign(static_cast<std::size_t>(metrics.width) * metrics.height * 4, 0);
        block.draw({pixels.data(), TrueText::PF_ARGB_WORD, metrics.width * 4, metrics.width, metrics.height}, 0, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TextBlockWithOutline)->Unit(benchmark::kMicrosecond);

// The glyphs and pen places of the paragraph, and the image size, as the
// library lays them out.
struct Placement {
    char16_t c;
    int x;
    int baseline;
};

struct Scene {
    std::vector<Placement> glyphs;
    int width = 0;
    int height = 0;
    int origin_x = 0;
    int origin_y = 0;
};

// Runs the library once, outside the timed loop, and returns plain numbers, so the scene stays
// usable after the library shuts down on return.
Scene layout_scene()
{
    const Started library;
    TrueText::TextBlock block(outlined_font());
    block.set_text(paragraph());
    block.set_max_width(page_width);
    const TrueText::TextMetrics metrics = block.get_metrics();
    const TrueText::Layout& layout = block.get_layout();
    Scene scene{{}, metrics.width, metrics.height, metrics.origin_x, metrics.origin_y};
    TrueText::for_each_glyph_place(layout, [&](const TrueText::GlyphPlace& place) {
        // The casts drop any fraction, leaving whole-pixel pen places for the bare loop.
        scene.glyphs.push_back(
            {layout.text[place.index], static_cast<int>(place.x), static_cast<int>(place.baseline)});
    });
    return scene;
}

struct Target {
    std::vector<unsigned char>* pixels;
    int width;
    int height;
    int x;
    int baseline;
    bool over; // alpha composition, else replace
};

// FreeType calls this with runs of equal coverage on one scanline. Its y grows upwards from the
// baseline while rows grow downwards: baseline 20 and y 3 give row 17.
void blend_spans(int y, int count, const FT_Span* spans, void* user)
{
    const auto& t = *static_cast<Target*>(user);
    const int row = t.baseline - y;
    // Direct rendering has no bitmap to clip against, so rows here and columns below are checked
    // by hand.
    if (row < 0 || row >= t.height)
        return;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < spans[i].len; ++k) {
            const int x = t.x + spans[i].x + k;
            if (x < 0 || x >= t.width)
                continue;
            unsigned char* p = &(*t.pixels)[(static_cast<std::size_t>(row) * t.width + x) * 4];
            const int a = spans[i].coverage;
            // The stroke pass overwrites: black, with the coverage as alpha. Where two strokes
            // overlap, the later one wins.
            if (!t.over) {
                p[0] = p[1] = p[2] = 0;
                p[3] = static_cast<unsigned char>(a);
                continue;
            }
            // Blends white by coverage. Over opaque black, a = 128 gives 255 * 128 / 255 = 128.
            // The colours read the old alpha, so p[3] must be updated after them.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(((255 - a) * p[c] * p[3] / 255 + 255 * a) / 255);
            p[3] = static_cast<unsigned char>(p[3] + a - p[3] * a / 255);
        }
    }
}

void BM_BareFreeTypeLoop(benchmark::State& state)
{
    const Scene scene = layout_scene();
    const std::vector<unsigned char> bytes = font_bytes();
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    // FreeType does not copy this buffer, so the bytes must live until FT_Done_Face.
    FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    // Sizes are in 1/64 point: 20 becomes 1280. At 72 dpi a point is a pixel, and width 0 means
    // the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
    FT_Stroker stroker;
    FT_Stroker_New(library, &stroker);
    // The radius is in 1/64 pixel too, so 1.0 becomes 64.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline_width * 64), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0x10000);
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        pixels.assign(static_cast<std::size_t>(scene.width) * scene.height * 4, 0);
        // All strokes go down before any fill. Since strokes overwrite, mixing the passes would
        // let one glyph's stroke erase its neighbour's fill.
        for (const bool stroke : {true, false}) {
            for (const Placement& glyph : scene.glyphs) {
                // Embedded bitmaps are refused because the stroker and the outline cast below need
                // an outline glyph.
                FT_Load_Glyph(face, FT_Get_Char_Index(face, glyph.c), FT_LOAD_NO_BITMAP);
                FT_Glyph copy;
                FT_Get_Glyph(face->glyph, &copy);
                // The last argument frees the unstroked glyph and puts the stroked one in its
                // place, so a single FT_Done_Glyph suffices on both passes.
                if (stroke)
                    FT_Glyph_Stroke(&copy, stroker, 1);
                Target target{&pixels, scene.width, scene.height, glyph.x + scene.origin_x,
                              glyph.baseline + scene.origin_y, !stroke};
                FT_Raster_Params params{};
                params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
                params.gray_spans = blend_spans;
                params.user = &target;
                FT_Outline_Render(library, &reinterpret_cast<FT_OutlineGlyph>(copy)->outline, &params);
                FT_Done_Glyph(copy);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // The stroker and face belong to the library, so they are released before it.
    FT_Stroker_Done(stroker);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_BareFreeTypeLoop)->Unit(benchmark::kMicrosecond);

// Packs and draws the glyph page (kind 0) or the outline page (kind 1) of
// an outlined font at 32 px.
void BM_AsciiAtlasPage(benchmark::State& state)
{
    const Started library;
    TrueText::Font font = outlined_font();
    font.set_size(32);
    std::u16string ascii;
    // Codes 32 to 126, 95 characters from space to tilde.
    for (char16_t c = 32; c < 127; ++c)
        ascii += c;
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        // The set is rebuilt each pass, so packing is timed as well as drawing.
        TrueText::GlyphAtlasSet set(font);
        const TrueText::GlyphAtlas atlas = state.range(0) == 0 ? set.get_glyph_atlas() : set.get_outline_atlas();
        atlas.set_text(ascii);
        // The page width is set before the size is asked for, as the buffer and row pitch come
        // from that size.
        atlas.set_page_width(512);
        const TrueText::AtlasSize page = atlas.get_size();
        pixels.assign(static_cast<std::size_t>(page.width) * page.height * 4, 0);
        atlas.draw({pixels.data(), TrueText::PF_ARGB_WORD, page.width * 4, page.width, page.height});
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_AsciiAtlasPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
