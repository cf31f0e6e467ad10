// A keeping switch to a screen of 200 nodes (the exit, the delayed call that
// builds the screen, "#Pop" deleting it) against loading and deleting the
// same scene alone.

#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/game_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "norv/animate/soul.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"
#include "norv/resource/source.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

class MemorySource : public norv::resource::Source {
public:
    explicit MemorySource(std::map<std::string, std::string> files) : files_(std::move(files)) {}

    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString& name) override
    {
        const auto found = files_.find(std::string(name.get_text().begin(), name.get_text().end()));
        if (found == files_.end())
            return nullptr;
        return std::make_unique<norv::resource::MemoryResource>(
            std::vector<char>(found->second.begin(), found->second.end()));
    }

private:
    std::map<std::string, std::string> files_;
};

std::string big_scene()
{
    std::string scene = "<Scene>";
    for (int group = 0; group < 20; ++group) {
        scene += "<Node Name='group" + std::to_string(group) + "' Position='" + std::to_string(group * 10) + " 0 5'>";
        for (int item = 0; item < 9; ++item)
            scene += "<Node Name='item" + std::to_string(item) + "' Position='1 2 3' Rotation='0 0 0.5' Scale='2 2 1'/>";
        scene += "</Node>";
    }
    return scene + "</Scene>";
}

std::map<std::string, std::string> files()
{
    const std::string camera = "<Camera><CameraParallel Width='800' Height='600' NearPlane='1' FarPlane='100'/>"
                               "</Camera>";
    return {
        {"data/bench.game", "<Game><Window Width='800' Height='600'/>"
                            "<ScreenFlow><Resource Path='data/bench.flow'/></ScreenFlow></Game>"},
        {"data/bench.flow", "<Flow Start='Start'><Entry Name='Start'><Screen><Resource Path='data/start.screen'/>"
                            "</Screen><Exit Name='Big' Entry='Big'/></Entry>"
                            "<Entry Name='Big'><Screen><Resource Path='data/big.screen'/></Screen></Entry></Flow>"},
        {"data/start.screen", "<Screen><Scene>" + camera + "</Scene></Screen>"},
        {"data/big.screen", "<Screen><Scene RootName='Big'><Resource Path='data/big.scene'/>" + camera +
                                "</Scene></Screen>"},
        {"data/big.scene", big_scene()},
    };
}

struct Engine {
    norv::animate::Soul::Creator souls;
    norv::lib3d::node::EngineNodeTypes types;
    norv::resource::Creator resources{[] { return std::unique_ptr<norv::resource::Source>(new MemorySource(files())); }};
};

void BM_KeepingSwitchToA200NodeScreen(benchmark::State& state)
{
    Engine engine;
    game::GameDefinition definition;
    const auto stream = norv::resource::open(norv::FilesystemString("data/bench.game", true));
    norv::xml::StreamResource parser(stream.get());
    norv::xml::Root document(definition, "Game");
    if (!parser.parse(document)) {
        state.SkipWithError("the game file does not load");
        return;
    }
    const std::unique_ptr<game::Root> root = definition.CreateRoot(nullptr);
    game::ScreenManager& manager = root->GetScreenManager();
    root->Update(0);
    for (auto _ : state) {
        manager.Exit("Big");
        root->Update(0);
        manager.Exit("#Pop");
        root->Update(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeepingSwitchToA200NodeScreen);

void BM_LoadAndDeleteThe200NodeScene(benchmark::State& state)
{
    Engine engine;
    norv::lib3d::node::RootNode root("root");
    const norv::FilesystemString scene("data/big.scene", true);
    for (auto _ : state) {
        delete norv::lib3d::node::create_from_resource("scene", &root, scene);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadAndDeleteThe200NodeScene);

} // namespace
