// Text nodes over the recording device, against the text library alone and
// against a bare loop, in the same run.
//
// TrueType: 40 Text nodes in DejaVu Sans at 24 points, each showing a text
// of 12 characters. Changing: every frame each node gets a new text and the
// scene is walked, so every node lays its text out and draws it into a new
// texture. Against it, TrueText alone lays out and draws the same 40
// strings into cleared buffers of the textures' sizes. Target: at most 1.3
// times that. Unchanged: the walk alone, at most 1/20 of changing.
//
// Symbol atlas: 40 Text nodes over an outlined score atlas, each showing 7
// characters that change every frame. Both sides find each character's
// glyph and outline records in the same flat tables (TrueText::GlyphTable),
// lay the score out alike (left aligned on its baseline) and hand the same
// quads, checked vertex for vertex before the run, to one dynamic vertex
// buffer a page a node, positions and texture coordinates, so the device's
// copy is on both sides. Only the nodes take their texts as strings, keep
// the quads in the text's own form before writing vertices, and walk the
// scene, adding an outline and a glyph render item a node with its
// material, world matrix and page. Target: at most 1.5 times the loop.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "truetext/glyph_table.h"
#include "truetext/text_block.h"

namespace {

namespace hard = norv::lib3d::hard;
namespace node = norv::lib3d::node;

using Files = std::map<std::string, std::string>;

constexpr int node_count = 40;

std::string read_face(const char* file)
{
    std::ifstream stream(std::string("/usr/share/fonts/truetype/dejavu/") + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class Resources : public norv::resource::Creator {
public:
    Resources()
        : norv::logs::Creator(norv::String()),
          norv::resource::Creator([] {
              return std::make_unique<norv::testing_support::RecordingSource>(Files{
                  {"data/fonts/dejavusans.ttf", read_face("DejaVuSans.ttf")},
                  {"sans.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='24' Color='1 1 1'/>"},
                  {"score.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='24' Color='1 1 1' "
                                 "Outline='true' OutlineWidth='2' OutlineColor='0 0 0'/>"},
                  {"score.symdict",
                   "<SymbolAtlas><Font Name='score.font'/><Dictionary Value='0123456789,.+-x%/'/></SymbolAtlas>"},
              });
          })
    {
    }
};

// The text library, souls, node types and the recording device, with 40
// Text nodes in one font.
class Stage {
public:
    explicit Stage(const char* font)
    {
        hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "1024", "768", "None"});
        for (int i = 0; i < node_count; ++i) {
            auto* text = new node::Text(norv::Atom(), &root);
            text->set_font(font);
            texts.push_back(text);
        }
    }
    ~Stage()
    {
        root.delete_children();
        hard::Manager::remove_hardware(&hardware);
    }

    void walk()
    {
        context.reset();
        root.render_to_list(&hardware, context);
    }

private:
    const bool offscreen_ = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
    const node::TextLibrary text_library_;
    Resources resources_;
    const norv::animate::Soul::Creator souls_;
    const hard::Manager::Creator devices_;
    const node::EngineNodeTypes types_;
    const node::TextNodeTypes text_types_;
    norv::WindowCreator window_{1024, 768, false};

public:
    hard::recording::Hardware hardware{"bench adapter"};
    node::RootNode root{"root"};
    norv::lib3d::RenderContext context;
    std::vector<node::Text*> texts;
};

// Text i of frame f: 12 characters.
std::u16string label(long long frame, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "Score %06lld", (frame * node_count + i) % 1000000);
    return {text, text + 12};
}

constexpr std::size_t score_length = 7;

// 7 characters of the atlas's dictionary.
std::u16string score(long long frame, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03lld,%03lld", (frame + i) % 1000, (frame * 7 + i) % 1000);
    return {text, text + score_length};
}

norv::WString wide(const std::u16string& text)
{
    return norv::WString(text.data(), text.data() + text.size());
}

void frame_counter(benchmark::State& state)
{
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TrueTypeNodesChanging(benchmark::State& state)
{
    Stage stage("sans.font");
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < node_count; ++i)
            stage.texts[static_cast<std::size_t>(i)]->set_text(wide(label(frame, i)), false);
        stage.walk();
    }
    frame_counter(state);
}
BENCHMARK(BM_TrueTypeNodesChanging)->Unit(benchmark::kMicrosecond);

void BM_TrueTypeNodesUnchanged(benchmark::State& state)
{
    Stage stage("sans.font");
    for (int i = 0; i < node_count; ++i)
        stage.texts[static_cast<std::size_t>(i)]->set_text(wide(label(1, i)), false);
    stage.walk();
    for (auto _ : state)
        stage.walk();
    frame_counter(state);
}
BENCHMARK(BM_TrueTypeNodesUnchanged)->Unit(benchmark::kMicrosecond);

int power_of_two(int n)
{
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

// The same strings laid out and drawn by the text library alone, into
// cleared buffers as large as the nodes' textures.
void BM_TrueTextAlone(benchmark::State& state)
{
    Stage stage("sans.font");
    const norv::lib3d::node::FontRepHandle rep(norv::String("sans.font"));
    const TrueText::Font& font = dynamic_cast<const norv::font::TrueType&>(rep.get().get_font()).get_font();
    std::vector<unsigned char> pixels;
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < node_count; ++i) {
            TrueText::TextBlock block(font);
            block.set_text(label(frame, i));
            const TrueText::TextMetrics& metrics = block.get_metrics();
            const int margin = std::max(0, 24 - metrics.first_baseline);
            const int width = power_of_two(metrics.width);
            const int height = power_of_two(metrics.height + margin);
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
            block.draw({pixels.data(), TrueText::PF_ARGB_WORD, width * 4, metrics.width, metrics.height + margin}, 0,
                       margin);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    frame_counter(state);
}
BENCHMARK(BM_TrueTextAlone)->Unit(benchmark::kMicrosecond);

void BM_AtlasNodesChanging(benchmark::State& state)
{
    Stage stage("score.symdict");
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < node_count; ++i)
            stage.texts[static_cast<std::size_t>(i)]->set_text(wide(score(frame, i)), false);
        stage.walk();
    }
    frame_counter(state);
}
BENCHMARK(BM_AtlasNodesChanging)->Unit(benchmark::kMicrosecond);

// A page's flat table and the arrays its quads are written to.
struct AtlasPage {
    TrueText::GlyphTable table;
    float width = 0, height = 0;
    norv::SimpleArray<float> positions{18 * score_length};
    norv::SimpleArray<float> coordinates{12 * score_length};
};

// Two triangles a glyph at (x, y), positions and texture coordinates, from
// its record.
void write_quad(const TrueText::GlyphRecord& r, const AtlasPage& page, float x, float y, float*& p, float*& t)
{
    const TrueText::GlyphRecords& records = *page.table.get();
    const float w = static_cast<float>(r.right - r.left + 1);
    const float h = static_cast<float>(r.bottom - r.top + 1);
    const float u0 = static_cast<float>(r.left + records.origin_x) / page.width;
    const float u1 = u0 + w / page.width;
    const float v1 = static_cast<float>(r.bottom + records.origin_y + 1) / page.height;
    const float v0 = v1 - h / page.height;
    const float x1 = x + w;
    const float y1 = y + h;
    p[0] = x, p[1] = y, p[2] = 0;
    p[3] = x, p[4] = y1, p[5] = 0;
    p[6] = x1, p[7] = y, p[8] = 0;
    p[9] = x1, p[10] = y, p[11] = 0;
    p[12] = x, p[13] = y1, p[14] = 0;
    p[15] = x1, p[16] = y1, p[17] = 0;
    t[0] = u0, t[1] = v1, t[2] = u0, t[3] = v0, t[4] = u1, t[5] = v1;
    t[6] = u1, t[7] = v1, t[8] = u0, t[9] = v0, t[10] = u1, t[11] = v0;
    p += 18;
    t += 12;
}

// A score laid out as a node lays it out, left aligned on its baseline: the
// glyphs' box moved to the origin, then down by their largest descent; each
// outline quad at its glyph's pen. Every character is in the atlas.
// Flattened, as the nodes' fill is.
[[gnu::flatten]] void fill_quads(AtlasPage& glyphs, AtlasPage& outline, const std::u16string& text,
                                  hard::VertexBuffer& glyph_buffer, hard::VertexBuffer& outline_buffer)
{
    const TrueText::GlyphRecord* glyph[score_length];
    const TrueText::GlyphRecord* stroke[score_length];
    int pen[score_length];
    int min_x = INT_MAX, min_y = INT_MAX, descent = 0, advance = 0;
    for (std::size_t i = 0; i < score_length; ++i) {
        glyph[i] = glyphs.table.find(text[i]);
        stroke[i] = outline.table.find(text[i]);
        const TrueText::GlyphRecord& r = *glyph[i];
        pen[i] = advance / 64;
        min_x = std::min(min_x, r.bearing_position - r.left + pen[i]);
        min_y = std::min(min_y, r.baseline - r.bottom);
        descent = std::max(descent, r.descent);
        advance += r.advance;
    }
    float* p = glyphs.positions.data();
    float* t = glyphs.coordinates.data();
    float* op = outline.positions.data();
    float* ot = outline.coordinates.data();
    const auto dy = static_cast<float>(descent);
    for (std::size_t i = 0; i < score_length; ++i) {
        const TrueText::GlyphRecord& o = *stroke[i];
        write_quad(o, outline, static_cast<float>(o.bearing_position - o.left + pen[i] - min_x),
                   static_cast<float>(o.baseline - o.bottom - min_y) - dy, op, ot);
        const TrueText::GlyphRecord& g = *glyph[i];
        write_quad(g, glyphs, static_cast<float>(g.bearing_position - g.left + pen[i] - min_x),
                   static_cast<float>(g.baseline - g.bottom - min_y) - dy, p, t);
    }
    const norv::SimpleArray<float> none;
    if (!outline_buffer.update(outline.positions, none, none, outline.coordinates) ||
        !glyph_buffer.update(glyphs.positions, none, none, glyphs.coordinates))
        std::abort();
}
bool same_vertices(const hard::VertexBuffer& one, const hard::VertexBuffer& other)
{
    const auto& a = dynamic_cast<const hard::recording::VertexBuffer&>(one);
    const auto& b = dynamic_cast<const hard::recording::VertexBuffer&>(other);
    return a.get_positions() == b.get_positions() && a.get_texture_coordinates() == b.get_texture_coordinates();
}

void BM_AtlasQuadsBareLoop(benchmark::State& state)
{
    Stage stage("score.symdict");
    const norv::lib3d::node::FontRepHandle rep(norv::String("score.symdict"));
    const auto& atlas = dynamic_cast<const node::text::SymbolAtlas&>(rep.get().get_font());
    const node::text::SymbolAtlasTextures& pages = atlas.get_textures(&stage.hardware);
    AtlasPage glyphs;
    glyphs.table.set(atlas.get_glyph_records());
    glyphs.width = static_cast<float>(pages.glyph_width);
    glyphs.height = static_cast<float>(pages.glyph_height);
    AtlasPage outline;
    outline.table.set(atlas.get_outline_records());
    outline.width = static_cast<float>(pages.outline_width);
    outline.height = static_cast<float>(pages.outline_height);
    std::vector<std::unique_ptr<hard::VertexBuffer>> glyph_buffers;
    std::vector<std::unique_ptr<hard::VertexBuffer>> outline_buffers;
    for (int i = 0; i < node_count; ++i) {
        glyph_buffers.push_back(stage.hardware.create_vertex_buffer(true));
        outline_buffers.push_back(stage.hardware.create_vertex_buffer(true));
    }
    // The loop's quads are the nodes' quads: each node's outline item, then
    // its glyph item.
    for (int i = 0; i < node_count; ++i)
        stage.texts[static_cast<std::size_t>(i)]->set_text(wide(score(0, i)), false);
    stage.walk();
    const std::vector<norv::lib3d::RenderItem>& items = stage.context.get_items();
    for (std::size_t n = 0; n < node_count; ++n) {
        fill_quads(glyphs, outline, score(0, static_cast<int>(n)), *glyph_buffers[n], *outline_buffers[n]);
        if (!same_vertices(*outline_buffers[n], *items[2 * n].vertex_buffer) ||
            !same_vertices(*glyph_buffers[n], *items[2 * n + 1].vertex_buffer))
            std::abort();
    }
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < node_count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            fill_quads(glyphs, outline, score(frame, i), *glyph_buffers[n], *outline_buffers[n]);
        }
    }
    frame_counter(state);
}
BENCHMARK(BM_AtlasQuadsBareLoop)->Unit(benchmark::kMicrosecond);

} // namespace
