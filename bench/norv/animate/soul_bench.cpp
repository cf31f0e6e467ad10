// Destroying souls: a scene of 10^5 or 10^6 nodes dies soul by soul, oldest
// first and newest first (as a node deletes its children, last first), and
// every soul leaves the one registry of live souls. Each removal must cost
// constant time, so the whole destruction grows linearly with the count.

#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/animate/soul.h"

namespace {

class Idle : public norv::animate::Soul {
public:
    void life(double) override {}
};

enum class Order { oldest_first, newest_first };

void destroy_souls(benchmark::State& state, Order order)
{
    const norv::animate::Soul::Creator creator;
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Idle>> souls(count);
        for (auto& soul : souls)
            soul = std::make_unique<Idle>();
        state.ResumeTiming();
        if (order == Order::oldest_first) {
            for (auto& soul : souls)
                soul.reset();
        } else {
            for (auto soul = souls.rbegin(); soul != souls.rend(); ++soul)
                soul->reset();
        }
        benchmark::DoNotOptimize(souls.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DestroySoulsOldestFirst(benchmark::State& state)
{
    destroy_souls(state, Order::oldest_first);
}

void BM_DestroySoulsNewestFirst(benchmark::State& state)
{
    destroy_souls(state, Order::newest_first);
}

} // namespace

BENCHMARK(BM_DestroySoulsOldestFirst)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DestroySoulsNewestFirst)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
