// One frame of a level holding a settled pile of 300 monsters and the links
// between them: Level::Update with its steps (the world's step with every
// shape's own step, the clean-up, the links' sprites, the link pass over
// the near pairs, the idle watch, the animations), drawing excluded. Against
// it, in the same run, a bare Box2D world holding a copy of the same bodies,
// fixtures and joints, stepped with the same step and iterations. Target:
// the level's frame at most 3 times the bare step.

#include <memory>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bare_world.h"
#include "level_bench_stage.h"
#include "physics/world.h"

namespace {

using level_bench::AwakeBodies;
using level_bench::CopyWorld;

constexpr float frame = 1.0f / 64.0f;
// The pile has fallen and come to rest when every body sleeps; two minutes
// are far more than it needs.
constexpr int settling_frames = 64 * 120;

// The pile's level, played until it has settled; made once for both
// benchmarks and kept to the process's end.
class Pile {
public:
    static Level& Get()
    {
        static Pile& pile = *new Pile;
        return pile.stage_.GetLevel();
    }

private:
    Pile()
    {
        Level& level = stage_.GetLevel();
        for (int i = 0; i < settling_frames && AwakeBodies(level.GetWorld().GetB2World()) > 0; ++i)
            level.Update(frame);
    }

    level_bench::Stage stage_{QUOBBLE_LEVEL_BENCH_FOLDER, 1};
};

void BM_LevelUpdate(benchmark::State& state)
{
    Level& level = Pile::Get();
    for (auto _ : state)
        level.Update(frame);
    state.counters["shapes"] = static_cast<double>(level.GetShapes().size());
    state.counters["links"] = static_cast<double>(level.GetLinks().GetLinkCount());
    state.counters["awake"] = AwakeBodies(level.GetWorld().GetB2World());
}
BENCHMARK(BM_LevelUpdate)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state)
{
    physics::World& world = Pile::Get().GetWorld();
    const std::unique_ptr<b2World> bare = CopyWorld(world.GetB2World());
    for (auto _ : state)
        bare->Step(frame, world.GetVelocityIterations(), world.GetPositionIterations());
    state.counters["bodies"] = static_cast<double>(bare->GetBodyCount());
    state.counters["joints"] = static_cast<double>(bare->GetJointCount());
    state.counters["awake"] = AwakeBodies(*bare);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// The same two with sleeping switched off in both worlds: the pile as it
// lies, every body stepped, which is what the solver costs while anything
// in the pile still moves.
void BM_LevelUpdateAwake(benchmark::State& state)
{
    Level& level = Pile::Get();
    b2World& world = level.GetWorld().GetB2World();
    world.SetAllowSleeping(false);
    for (auto _ : state)
        level.Update(frame);
    world.SetAllowSleeping(true);
    state.counters["awake"] = AwakeBodies(world);
}
BENCHMARK(BM_LevelUpdateAwake)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStepAwake(benchmark::State& state)
{
    physics::World& world = Pile::Get().GetWorld();
    const std::unique_ptr<b2World> bare = CopyWorld(world.GetB2World());
    bare->SetAllowSleeping(false);
    for (auto _ : state)
        bare->Step(frame, world.GetVelocityIterations(), world.GetPositionIterations());
    state.counters["awake"] = AwakeBodies(*bare);
}
BENCHMARK(BM_BareBox2DStepAwake)->Unit(benchmark::kMicrosecond);

} // namespace
