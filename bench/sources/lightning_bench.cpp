// A bomb's blast and the lightning it starts, over a still grid of 300
// linked red monsters (so the bomb's chain is the whole grid): the blast's
// kill set and pending list, then every hop of the lightning built, nothing
// played. Against it, in the same run, a bare iterative depth-first walk
// from the bomb over the same neighbour lists with a hash set. Target: the
// blast and spread at most 3 times the bare walk.

#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "level_bench_stage.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/lightning_chain.h"

namespace {

// The grid's level after one frame, which links it.
class Grid {
public:
    static Grid& Get()
    {
        static Grid& grid = *new Grid;
        return grid;
    }

    Level& GetLevel() { return stage_.GetLevel(); }
    BombShape& GetBomb() { return *bomb_; }

private:
    Grid()
    {
        GetLevel().Update(1.0f / 64);
        for (Shape* shape : GetLevel().GetShapes()) {
            if (auto* bomb = dynamic_cast<BombShape*>(shape))
                bomb_ = bomb;
        }
    }

    level_bench::Stage stage_{QUOBBLE_LEVEL_BENCH_FOLDER, 2};
    BombShape* bomb_ = nullptr;
};

void BM_BlastAndSpread(benchmark::State& state)
{
    Level& level = Grid::Get().GetLevel();
    BombShape& bomb = Grid::Get().GetBomb();
    int bolts = 0;
    for (auto _ : state) {
        BombShape::KillSet kill;
        bomb.Blast(level.GetTurns(), kill);
        const LightningChain lightning(nullptr, level.GetTurns(), bomb, std::move(kill));
        bolts = lightning.GetPending();
        benchmark::DoNotOptimize(bolts);
    }
    state.counters["bolts"] = bolts;
    state.counters["links"] = static_cast<double>(level.GetLinks().GetLinkCount());
}
BENCHMARK(BM_BlastAndSpread)->Unit(benchmark::kMicrosecond);

void BM_BareDepthFirstWalk(benchmark::State& state)
{
    const LinksManager& links = Grid::Get().GetLevel().GetLinks();
    Shape* start = &Grid::Get().GetBomb();
    std::size_t reached = 0;
    for (auto _ : state) {
        std::unordered_set<Shape*> seen{start};
        std::vector<Shape*> stack{start};
        while (!stack.empty()) {
            Shape* shape = stack.back();
            stack.pop_back();
            for (Shape* neighbour : links.GetNeighbours(shape)) {
                if (seen.insert(neighbour).second)
                    stack.push_back(neighbour);
            }
        }
        reached = seen.size();
        benchmark::DoNotOptimize(reached);
    }
    state.counters["reached"] = static_cast<double>(reached);
}
BENCHMARK(BM_BareDepthFirstWalk)->Unit(benchmark::kMicrosecond);

} // namespace
