// A keeping switch to a screen of 200 nodes (the exit, the delayed call that
// builds the screen, "#Pop" deleting it) against loading and deleting the
// same scene alone.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "norv/lib3d/node/root_node.h"

namespace {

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

void BM_KeepingSwitchToA200NodeScreen(benchmark::State& state)
{
    game::bench::Engine(game::bench::two_screen_game(big_scene(), "")).keeping_switch(state, true);
}
BENCHMARK(BM_KeepingSwitchToA200NodeScreen);

void BM_LoadAndDeleteThe200NodeScene(benchmark::State& state)
{
    game::bench::Engine engine({{"data/big.scene", big_scene()}});
    norv::lib3d::node::RootNode root("root");
    const norv::FilesystemString scene("data/big.scene", true);
    for (auto _ : state) {
        delete norv::lib3d::node::create_from_resource("scene", &root, scene);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadAndDeleteThe200NodeScene);

} // namespace
