// Ten seconds of a level that starts with 250 monsters of one colour on one
// spot: 600 frames of Level::Update from the level's start, drawing
// excluded. Every pair is near enough to link in the first frame, so the
// link pass makes some 31,000 links at once and the chain is as large as a
// chain gets; the heap then bursts apart and settles. Target: under 2 s of
// processor time for the 600 frames.

#include <cmath>

#include <benchmark/benchmark.h>

#include "level_bench_stage.h"
#include "quobble/play/shape.h"

namespace {

constexpr float frame = 1.0f / 64.0f;
constexpr int frames = 600;

void BM_OverlappingShapes(benchmark::State& state)
{
    // One level for the process, as the stage wants it.
    static level_bench::Stage& stage = *new level_bench::Stage(QUOBBLE_LEVEL_BENCH_FOLDER, 3);
    Level& level = stage.GetLevel();
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i)
            level.Update(frame);
    }
    bool finite = true;
    for (const Shape* shape : level.GetShapes())
        finite = finite && std::isfinite(shape->GetPixelPosition().x) && std::isfinite(shape->GetPixelPosition().y);
    state.counters["shapes"] = static_cast<double>(level.GetShapes().size());
    state.counters["links"] = static_cast<double>(level.GetLinks().GetLinkCount());
    state.counters["finite"] = finite ? 1 : 0;
}
// The frames run once: a second run would start from a settled field.
BENCHMARK(BM_OverlappingShapes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
