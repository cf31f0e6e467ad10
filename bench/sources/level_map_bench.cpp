// The level map of 120 Standard levels (five pages) built from the level
// map's test folder and made the current screen: the flow's exit from the
// plain main screen, the screen file read, the scene and its decorations,
// the controls, and the map's setup with its 120 buttons and five dots;
// then one drawing of the screen's scene into the recording device. The
// map goes again by "#Pop" (not timed).
//
// Against it, in the same run: the same scene file loaded under a root, the
// "LevelButton" node duplicated 120 times by Node::duplicate, placed as the
// map places it and given the same frames and texts, with no controls, and
// drawn the same way. Target: the map at most 2 times the bare build. The
// pictures both use are kept loaded throughout.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/game_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "level_bench_stage.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/render_context.h"
#include "norv/noise/hard/hardware.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"
#include "quobble/app/game_definition_file.h"
#include "quobble/menus/level_select_screen.h"
#include "quobble/play/decorations.h"
#include "quobble/profiles/player_manager.h"
#include "recording_device.h"

namespace {

namespace node = norv::lib3d::node;

constexpr int levels = 120;
// The folder's grid: the column and row steps, and a page's width.
constexpr float column_step = 120;
constexpr float row_step = 110;
constexpr float page_width = 1136;

class Stage {
public:
    static Stage& Get()
    {
        static Stage& stage = *new Stage;
        return stage;
    }

    game::ScreenManager& Manager() { return root_->GetScreenManager(); }
    void Update() { root_->Update(0); }

    // Drawn until every picture is on the device (once, as they are kept).
    void Realise(node::Node& scene) { device_.Realise(scene, context_); }
    node::RootNode& Bare() { return bare_; }

private:
    Stage()
    {
        PlayerManager::InstanceWithoutFiles();
        definition_.GetBackendFactory().RegisterBackendCreator(
            "LevelSelectScreen", [] { return std::make_unique<LevelSelectScreen>(); });
        ReadGameDefinition(definition_, norv::FilesystemString("data/quobble.game", true));
        root_ = definition_.CreateRoot(nullptr);
        root_->Update(0);
        // The pictures stay loaded, as a running game keeps them: both sides
        // time building and drawing, not reading files.
        norv::lib3d::node::load_scene_into(kept_, norv::FilesystemString("data/map/map.scene", true));
        decorations_ = Decorations::LoadFromLevel(norv::FilesystemString("data/decorations/levelmap.xml", true));
        decorations_->Attach(&kept_);
        Realise(kept_);
    }

    level_bench::ProgramFolder folder_{QUOBBLE_LEVEL_MAP_BENCH_FOLDER};
    level_bench::Engine engine_;
    // The map plays its music on a silent device.
    norv::noise::hard::HardwareManager::Creator sound_devices_;
    norv::noise::hard::null::Creator silent_device_;
    norv::noise::Manager::Creator sound_;
    level_bench::RecordingDevice device_;
    norv::lib3d::RenderContext context_;
    game::GameDefinition definition_;
    std::unique_ptr<game::Root> root_;
    node::RootNode bare_{"bare"};
    node::RootNode kept_{"kept"};
    std::unique_ptr<Decorations> decorations_;
};

void BM_LevelMapOf120Levels(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    game::ScreenManager& manager = stage.Manager();
    for (auto _ : state) {
        manager.Exit("Map");
        stage.Update();
        game::Screen* screen = manager.GetCurrentScreen();
        if (screen == nullptr || dynamic_cast<LevelSelectScreen*>(screen->GetImpl().GetBackend()) == nullptr) {
            state.SkipWithError("the map was not built");
            return;
        }
        stage.Realise(*screen->GetImpl().GetRootNode());
        state.PauseTiming();
        manager.Exit("#Pop");
        stage.Update();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(BM_LevelMapOf120Levels)->Unit(benchmark::kMillisecond);

// The map's scene with the button node duplicated, placed, framed and
// labelled as the map does it for a fresh player, without a control.
void BM_DuplicatedButtonsOf120Levels(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    const norv::FilesystemString scene_file("data/map/map.scene", true);
    const norv::Atom chain("ButtonChain");
    const norv::Atom number("ButtonNumber");
    const norv::Atom type("LevelType");
    for (auto _ : state) {
        node::Node* scene = node::create_from_resource(norv::Atom("MapRoot"), &stage.Bare(), scene_file);
        node::Node& templet = *scene->find_node(norv::Atom("LevelButton"), true);
        for (int level = 0; level < levels; ++level) {
            const int page = level / LevelSelectScreen::levels_per_page;
            const int row = level % LevelSelectScreen::levels_per_page / LevelSelectScreen::columns;
            const int column = level % LevelSelectScreen::columns;
            node::Node& button = *templet.duplicate();
            button.set_position({page_width * static_cast<float>(page) + column_step * static_cast<float>(column),
                                 -row_step * static_cast<float>(row), 0.0f});
            const bool locked = level > 0;
            button.find_node(chain, false)->set_visible(locked);
            static_cast<node::Text*>(button.find_node(number, false))
                ->set_text(norv::String().append_int(level + 1), false);
            auto* picture = static_cast<node::Sprite*>(button.find_node(type, false));
            picture->set_visible(!locked);
            if (!locked)
                picture->set_frame(norv::Atom("level_select_land"));
            static_cast<node::Sprite&>(button).set_frame(norv::Atom(locked ? "level_unavailable" : "level_unlocked"));
        }
        templet.set_visible(false);
        stage.Realise(*scene);
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(BM_DuplicatedButtonsOf120Levels)->Unit(benchmark::kMillisecond);

} // namespace
