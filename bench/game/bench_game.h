#pragma once
// What the framework benchmarks share: a game served from memory, read and
// started at its first screen.

#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/game_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "norv/animate/soul.h"
#include "norv/lib3d/node/factory.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game::bench {

// data/bench.game: a start screen with the exit Next to a screen of the
// scene and the controls given, both seen through an 800 x 600 camera.
inline norv::testing_support::RecordingSource::Contents two_screen_game(const std::string& scene,
                                                                        const std::string& controls)
{
    const std::string camera = "<Camera><CameraParallel Width='800' Height='600' NearPlane='1' FarPlane='100'/>"
                               "</Camera>";
    return {
        {"data/bench.game", "<Game><Window Width='800' Height='600'/>"
                            "<ScreenFlow><Resource Path='data/bench.flow'/></ScreenFlow></Game>"},
        {"data/bench.flow", "<Flow Start='Start'><Entry Name='Start'><Screen><Resource Path='data/start.screen'/>"
                            "</Screen><Exit Name='Next' Entry='Next'/></Entry>"
                            "<Entry Name='Next'><Screen><Resource Path='data/next.screen'/></Screen></Entry></Flow>"},
        {"data/start.screen", "<Screen><Scene>" + camera + "</Scene></Screen>"},
        {"data/next.screen", "<Screen><Scene RootName='Next'><Resource Path='data/next.scene'/>" + camera +
                                 "</Scene><Controls>" + controls + "</Controls></Screen>"},
        {"data/next.scene", scene},
    };
}

class Engine {
public:
    explicit Engine(norv::testing_support::RecordingSource::Contents files)
        : resources_([files] {
              return std::unique_ptr<norv::resource::Source>(
                  std::make_unique<norv::testing_support::RecordingSource>(files));
          })
    {
    }

    // The root of the game file at path, updated once; null (and the
    // benchmark skipped) when the file does not load.
    std::unique_ptr<Root> start(GameDefinition& definition, const char* path, benchmark::State& state)
    {
        const auto stream = norv::resource::open(norv::FilesystemString(path, true));
        norv::xml::StreamResource parser(stream.get());
        norv::xml::Root document(definition, "Game");
        if (!parser.parse(document)) {
            state.SkipWithError("the game file does not load");
            return nullptr;
        }
        std::unique_ptr<Root> root = definition.CreateRoot(nullptr);
        root->Update(0);
        return root;
    }

    // Per iteration: leaves data/bench.game's start screen by the exit Next,
    // which the update builds and makes current, then comes back by "#Pop".
    // The way back is timed only with time_return.
    void keeping_switch(benchmark::State& state, bool time_return)
    {
        GameDefinition definition;
        const std::unique_ptr<Root> root = start(definition, "data/bench.game", state);
        if (root == nullptr)
            return;
        ScreenManager& manager = root->GetScreenManager();
        for (auto _ : state) {
            manager.Exit("Next");
            root->Update(0);
            if (!time_return)
                state.PauseTiming();
            if (manager.GetCurrentScreen() == nullptr)
                state.SkipWithError("the screen was not built");
            manager.Exit("#Pop");
            root->Update(0);
            if (!time_return)
                state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations());
    }

private:
    norv::animate::Soul::Creator souls_;
    norv::lib3d::node::EngineNodeTypes types_;
    norv::resource::Creator resources_;
};

} // namespace game::bench
