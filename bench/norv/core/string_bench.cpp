// Copying engine strings shares the buffer; copying a std::string copies the text.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/core/basic_string.h"

namespace {

// The argument is the text's length: the engine copy costs the same at any length.
void BM_EngineStringCopy(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'q');
    const norv::String source(text.c_str());
    for (auto _ : state) {
        norv::String copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_EngineStringCopy)->Arg(1000)->Arg(100000);

void BM_StdStringCopy(benchmark::State& state)
{
    const std::string source(static_cast<std::size_t>(state.range(0)), 'q');
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StdStringCopy)->Arg(1000)->Arg(100000);

// Copies that stay alive, as names kept in a list do: 1,000 copies of a
// 1,000-character text per iteration.
template <class Text>
void copies_kept(benchmark::State& state, const Text& source)
{
    std::vector<Text> kept;
    kept.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            kept.push_back(source);
        benchmark::DoNotOptimize(kept.data());
        kept.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_EngineStringCopiesKept(benchmark::State& state)
{
    copies_kept(state, norv::String(std::string(1000, 'q').c_str()));
}
BENCHMARK(BM_EngineStringCopiesKept);

void BM_StdStringCopiesKept(benchmark::State& state)
{
    copies_kept(state, std::string(1000, 'q'));
}
BENCHMARK(BM_StdStringCopiesKept);

void BM_EngineStringAppend(benchmark::State& state)
{
    for (auto _ : state) {
        norv::String text;
        for (int i = 0; i < 100; ++i)
            text += "word ";
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EngineStringAppend);

} // namespace
