// Evaluating a 16-key Kochanek-Bartels envelope of 3-vectors at times spread
// over its keys and a little beyond them. Target: at least 20 million
// evaluations per second on one core.

#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

#include "animate_bench_support.h"
#include "norv/animate/envelope_tcb.h"

namespace {

using norv::animate::EnvelopeTCB;
using Vector = norv::math::Vector3<float>;

void BM_EnvelopeTcbVector16Keys(benchmark::State& state)
{
    EnvelopeTCB<Vector> envelope;
    norv::animate::bench_support::load(
        "<EnvelopeTCB PostBehave=\"REPEAT\"><Keys>" + norv::animate::bench_support::tcb_vector_keys() +
            "</Keys></EnvelopeTCB>",
        envelope, "EnvelopeTCB");
    // Times that do not follow a pattern the branch predictor learns.
    std::vector<double> times(4096);
    unsigned seed = 1;
    for (double& t : times) {
        seed = seed * 214013u + 2531011u;
        t = static_cast<double>((seed >> 16) & 0x7fff) / 32767.0 * 17.0;
    }

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(envelope.get_value(times[i]));
        i = (i + 1) & (times.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnvelopeTcbVector16Keys);

} // namespace
