// Reading typical attribute reals with the engine's grammar against
// std::from_chars on the same texts.

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include <benchmark/benchmark.h>

#include "norv/core/number_parse.h"

namespace {

// The texts mix a sign, an exponent, a whole number and small fractions, so no single form of real
// decides the result.
constexpr std::string_view texts[] = {"0.25", "-12.5", "1e-3", "3.14159", "100", "0.0001"};

template <class T>
using Parse = void (*)(const char* first, const char* last, T& value);

// Both contenders are called through the same kind of function pointer, so the cost of the call
// weighs equally on each.
template <class T>
void parse_texts(benchmark::State& state, Parse<T> parse)
{
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            // A fresh zero for each text keeps one parse's result from passing for the next one's.
            T value{};
            parse(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    // Items are texts, not passes: with six texts, 1,000 iterations count as 6,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(texts)));
}

void engine_double(const char* first, const char* last, double& value)
{
    norv::convert::parse_double(first, last, &value);
}

void engine_float(const char* first, const char* last, float& value)
{
    norv::convert::parse_float(first, last, &value);
}

template <class T>
void standard(const char* first, const char* last, T& value)
{
    // On failure from_chars leaves value as it was, here the zero set by parse_texts.
    std::from_chars(first, last, value);
}

void BM_ParseDouble(benchmark::State& state, Parse<double> parse)
{
    parse_texts(state, parse);
}
BENCHMARK_CAPTURE(BM_ParseDouble, engine, engine_double);
BENCHMARK_CAPTURE(BM_ParseDouble, from_chars, standard<double>);

void BM_ParseFloat(benchmark::State& state, Parse<float> parse)
{
    parse_texts(state, parse);
}
BENCHMARK_CAPTURE(BM_ParseFloat, engine, engine_float);
BENCHMARK_CAPTURE(BM_ParseFloat, from_chars, standard<float>);

} // namespace
