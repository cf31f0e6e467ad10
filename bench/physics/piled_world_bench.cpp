// The worst world a file may hold (every accepted body piled on one spot, the
// most bullets, joints and iterations), loaded as a file is, and its first
// steps timed: the pile is at its tightest then, and the steps after have
// pushed it apart. "step" is the mean time of one of them. Target: well under
// a second, so no file stalls the game.

#include <memory>

#include <benchmark/benchmark.h>

#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "physics/node.h"
#include "physics/piled_world.h"
#include "physics/world.h"

namespace {

constexpr int steps = 10;

void BM_PiledWorldFirstSteps(benchmark::State& state)
{
    using norv::testing_support::RecordingSource;
    const norv::resource::Creator resources([] {
        return std::make_unique<RecordingSource>(RecordingSource::Contents{
            {"data/piled.world", physics::testing_support::piled_world(physics::World::max_loaded_bullets)}});
    });
    std::unique_ptr<physics::World> world;
    for (auto _ : state) {
        // Loading, and deleting the world before, are not part of the step.
        state.PauseTiming();
        world = physics::World::CreateFromResource(norv::FilesystemString("data/piled.world", true));
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i)
            world->Step(1.0 / 60);
        benchmark::DoNotOptimize(world->GetNodes().front()->GetPixelPosition());
    }
    state.counters["step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PiledWorldFirstSteps)->Unit(benchmark::kMillisecond);

} // namespace
