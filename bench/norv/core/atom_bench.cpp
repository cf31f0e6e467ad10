// Making an atom from a text already interned costs a map lookup under the
// table's lock; comparing atoms costs one integer comparison.

#include <benchmark/benchmark.h>

#include "norv/core/atom.h"

namespace {

void BM_AtomFromKnownText(benchmark::State& state)
{
    const norv::Atom known("Transparency");
    for (auto _ : state) {
        norv::Atom atom("Transparency");
        benchmark::DoNotOptimize(atom);
    }
}
BENCHMARK(BM_AtomFromKnownText);

void BM_AtomCompare(benchmark::State& state)
{
    const norv::Atom a("Position");
    const norv::Atom b("Rotation");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == b);
        benchmark::DoNotOptimize(a < b);
    }
}
BENCHMARK(BM_AtomCompare);

void BM_AtomCopy(benchmark::State& state)
{
    const norv::Atom source("Scale");
    for (auto _ : state) {
        norv::Atom copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_AtomCopy);

} // namespace
