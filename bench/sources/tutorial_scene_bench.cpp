// A hint scene built from its file in the hint scenes' test folder: a
// "TutorialNode" with a 300-character text in the folder's TrueType font,
// wrapped in a 400-pixel box with an arrow, and a "TutorialCircle"; the box
// lays its text out to size its frame.
//
// Against it, in the same run: a scene of one plain "Text" node with the same
// text, font and wrap width, built from its file and measured, so that its
// text is laid out too. Target: the hint scene at most 2 times the plain
// text. One scene of each kind stays loaded, so that neither side reads the
// font or the frame atlas again.

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "level_bench_stage.h"
#include "norv/core/code_page.h"
#include "norv/core/string_table.h"
#include "norv/lib3d/node/text.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace {

namespace node = norv::lib3d::node;

const char hint_scene[] = "data/tutorials/bench_hint.scene";
const char text_scene[] = "data/tutorials/bench_text.scene";
const char font[] = "data/fonts/hint.font";
// 400 less the padding and the fixture's corners, as the box wraps.
constexpr int wrap_width = 400 - 20 - 2 * 20;

// 300 characters of words.
std::string HintText()
{
    const std::string sentence = "Tap a group of three monsters of one colour to collect them. ";
    std::string text;
    while (text.size() < 300)
        text += sentence;
    return text.substr(0, 300);
}

class Phrases : public norv::strings::Provider {
public:
    Phrases() { norv::convert::to_wide(norv::String(HintText().c_str()), text_); }
    const norv::WString& text(const norv::Atom&, const norv::Atom&, const norv::Atom&) const override { return text_; }

private:
    norv::WString text_;
};

void WriteFile(const char* name, const std::string& text)
{
    std::ofstream(std::string(QUOBBLE_TUTORIAL_BENCH_FOLDER "/") + name, std::ios::binary) << text;
}

class Stage {
public:
    static Stage& Get()
    {
        static Stage& stage = *new Stage;
        return stage;
    }

    node::RootNode& Root() { return root_; }

private:
    Stage()
    {
        norv::strings::set_provider(&phrases_);
        WriteFile(hint_scene, std::string("<Scene>\n\t<TutorialNode Name=\"Frame\" TextId=\"hint_text\" Font=\"") +
                                  font + "\" Position=\"100 50 0\">\n\t\t<Alignment Value=\"0.5 0\"/>\n"
                                  "\t\t<Arrow Type=\"arrow\"/>\n\t</TutorialNode>\n"
                                  "\t<TutorialCircle Name=\"Spot\" Width=\"200\" Height=\"100\"/>\n</Scene>\n");
        WriteFile(text_scene, std::string("<Scene>\n\t<Text Name=\"Text\" Font=\"") + font + "\" MaxWidth=\"" +
                                  std::to_string(wrap_width) + "\" VAlignment=\"BOTTOM_BLOCK\" Text=\"" + HintText() +
                                  "\" Position=\"100 50 -0.1\"/>\n</Scene>\n");
        node::create_from_resource(norv::Atom("kept_hint"), &kept_, norv::FilesystemString(hint_scene, true));
        node::create_from_resource(norv::Atom("kept_text"), &kept_, norv::FilesystemString(text_scene, true));
    }

    level_bench::ProgramFolder folder_{QUOBBLE_TUTORIAL_BENCH_FOLDER};
    level_bench::Engine engine_;
    norv::strings::Creator strings_;
    Phrases phrases_;
    TutorialNodeTypes tutorial_types_;
    node::RootNode kept_{"kept"};
    node::RootNode root_{"root"};
};

void BM_HintSceneWithABoxAndASpotlight(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    const norv::FilesystemString scene_file(hint_scene, true);
    for (auto _ : state) {
        node::Node* scene = node::create_from_resource(norv::Atom("hint"), &stage.Root(), scene_file);
        benchmark::DoNotOptimize(scene->find_node(norv::Atom("Frame"), false));
        delete scene;
    }
}
BENCHMARK(BM_HintSceneWithABoxAndASpotlight)->Unit(benchmark::kMicrosecond);

void BM_PlainTextSceneMeasured(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    const norv::FilesystemString scene_file(text_scene, true);
    const norv::Atom name("Text");
    for (auto _ : state) {
        node::Node* scene = node::create_from_resource(norv::Atom("text"), &stage.Root(), scene_file);
        const auto& text = static_cast<const node::Text&>(*scene->find_node(name, false));
        benchmark::DoNotOptimize(text.get_text_width(text.get_text()) + text.get_text_height());
        delete scene;
    }
}
BENCHMARK(BM_PlainTextSceneMeasured)->Unit(benchmark::kMicrosecond);

} // namespace
