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
// characters that change every frame; the walk makes each node's quads and
// fills its buffers. Against it, a bare loop makes the same quads (the
// glyph and outline records' rectangles as positions and texture
// coordinates) from the same records and hands them to the device as the
// nodes do: one dynamic vertex buffer a page a node, updated with positions
// and texture coordinates, so the device's copy is on both sides. Target:
// at most 1.5 times that.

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
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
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

// Two triangles a glyph, positions and texture coordinates, from the
// records into the buffer; every character of a score is in the atlas.
void fill_quads(const TrueText::GlyphRecords& records, const std::u16string& text, int page_width, int page_height,
                norv::SimpleArray<float>& positions, norv::SimpleArray<float>& coordinates, hard::VertexBuffer& buffer)
{
    float* p = positions.data();
    float* t = coordinates.data();
    int pen = 0;
    for (const char16_t c : text) {
        const TrueText::GlyphRecord& r = records.glyphs.at(c);
        const float w = static_cast<float>(r.right - r.left + 1);
        const float h = static_cast<float>(r.bottom - r.top + 1);
        const float x = static_cast<float>(r.bearing_position - r.left + pen / 64);
        const float y = static_cast<float>(r.baseline - r.bottom);
        const float u0 = static_cast<float>(r.left + records.origin_x) / static_cast<float>(page_width);
        const float u1 = u0 + w / static_cast<float>(page_width);
        const float v1 = static_cast<float>(r.bottom + records.origin_y + 1) / static_cast<float>(page_height);
        const float v0 = v1 - h / static_cast<float>(page_height);
        for (const float f : {x, y, 0.0f, x, y + h, 0.0f, x + w, y, 0.0f, x + w, y, 0.0f, x, y + h, 0.0f, x + w,
                              y + h, 0.0f})
            *p++ = f;
        for (const float f : {u0, v1, u0, v0, u1, v1, u1, v1, u0, v0, u1, v0})
            *t++ = f;
        pen += r.advance;
    }
    if (!buffer.update(positions, norv::SimpleArray<float>(), norv::SimpleArray<float>(), coordinates))
        std::abort();
}

void BM_AtlasQuadsBareLoop(benchmark::State& state)
{
    Stage stage("score.symdict");
    const norv::lib3d::node::FontRepHandle rep(norv::String("score.symdict"));
    const auto& atlas = dynamic_cast<const node::text::SymbolAtlas&>(rep.get().get_font());
    const auto glyphs = atlas.get_glyph_records();
    const auto outline = atlas.get_outline_records();
    const node::text::SymbolAtlasTextures& pages = atlas.get_textures(&stage.hardware);
    std::vector<std::unique_ptr<hard::VertexBuffer>> glyph_buffers;
    std::vector<std::unique_ptr<hard::VertexBuffer>> outline_buffers;
    for (int i = 0; i < node_count; ++i) {
        glyph_buffers.push_back(stage.hardware.create_vertex_buffer(true));
        outline_buffers.push_back(stage.hardware.create_vertex_buffer(true));
    }
    norv::SimpleArray<float> positions(18 * score_length);
    norv::SimpleArray<float> coordinates(12 * score_length);
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < node_count; ++i) {
            const std::u16string text = score(frame, i);
            const auto n = static_cast<std::size_t>(i);
            fill_quads(*outline, text, pages.outline_width, pages.outline_height, positions, coordinates,
                       *outline_buffers[n]);
            fill_quads(*glyphs, text, pages.glyph_width, pages.glyph_height, positions, coordinates,
                       *glyph_buffers[n]);
        }
    }
    frame_counter(state);
}
BENCHMARK(BM_AtlasQuadsBareLoop)->Unit(benchmark::kMicrosecond);

} // namespace
