// Ten seconds of a level that starts with 250 monsters of one colour on one
// spot: 600 frames of Level::Update from the level's start, drawing
// excluded. Every pair is near enough to link in the first frame, so the
// link pass makes some 31,000 links at once and the chain is as large as a
// chain gets; the heap then bursts apart and settles. Target: under 2 s of
// processor time for the 600 frames.
//
// BM_OverlappingShapesBareBox2D is the floor under it: a bare Box2D world
// holding a copy of the bodies and joints as the level's first frame left
// them, stepped the other 599 frames with the same step and iterations.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bare_world.h"
#include "level_bench_stage.h"
#include "physics/world.h"
#include "quobble/play/shape.h"

namespace {

constexpr float frame = 1.0f / 64.0f;
constexpr int frames = 600;

// The level's world as its first frame left it, and the step it takes.
struct FirstFrame {
    std::unique_ptr<b2World> world;
    int velocity_iterations = 0;
    int position_iterations = 0;
};

FirstFrame& First()
{
    static FirstFrame& first = *new FirstFrame;
    return first;
}

void BM_OverlappingShapes(benchmark::State& state)
{
    // One level for the process, as the stage wants it.
    static level_bench::Stage& stage = *new level_bench::Stage(QUOBBLE_LEVEL_BENCH_FOLDER, 3);
    Level& level = stage.GetLevel();
    for (auto _ : state) {
        level.Update(frame);
        state.PauseTiming();
        physics::World& world = level.GetWorld();
        First() = {level_bench::CopyWorld(world.GetB2World()), world.GetVelocityIterations(),
                   world.GetPositionIterations()};
        state.ResumeTiming();
        for (int i = 1; i < frames; ++i)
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

void BM_OverlappingShapesBareBox2D(benchmark::State& state)
{
    FirstFrame& first = First();
    if (first.world == nullptr) {
        state.SkipWithError("BM_OverlappingShapes did not run first");
        return;
    }
    for (auto _ : state) {
        for (int i = 1; i < frames; ++i)
            first.world->Step(frame, first.velocity_iterations, first.position_iterations);
    }
    state.counters["bodies"] = static_cast<double>(first.world->GetBodyCount());
    state.counters["joints"] = static_cast<double>(first.world->GetJointCount());
}
// After BM_OverlappingShapes, which leaves it the world; once, as that one.
BENCHMARK(BM_OverlappingShapesBareBox2D)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
